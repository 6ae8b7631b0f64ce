// The settings dialog's profiles, web links, clouds and ini browser pages.

#include "settings/pagesdlg_ui.h"

#include "settings/allsettings.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/settingsdialog.h"
#include "settings/settingsfiles.h"

#include "foundation/files.h"
#include "foundation/iniroutines.h"
#include "foundation/iniroutines_ui.h"
#include "foundation/lists_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/stringgrid.h"
#include "foundation/stringgrid_ui.h"
#include "foundation/translation_ui.h"
#include "platform/codepage.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavo {

namespace {

// The section in the network settings file that initialize, BtnProfileReadClick and
// ButtonProfileWriteClick share. FormShow spells the same name out as a literal, so a change here
// has to be made there as well.
const QString kProfilesSection = QStringLiteral("Profiles");
const QString kWebLinksSection = QStringLiteral("WebLinks");
// The links are saved twice: as the WebLinks section of the user's ini file, and as plain
// name=value lines in this file in the user's data folder.
const QString kMyLinksFile = QStringLiteral("MyLinks.txt");

// The order carries meaning: the position in this list is what UserProfileIndex remembers, and
// that position plus one is the profile's column in the options grid. "C directie" is index 2 and
// so column 3. Moving an entry would tie a remembered index to another profile.
const char* const kProfiles[] = {"A tekenaar",      "B projectleider",  "C directie", "D systeembeheerder",
                                 "E Opdrachtgever", "F Projectmanager", "G Eenvoudig"};

QPushButton* addButton(QBoxLayout* row, QWidget* parent, const char* name, const QString& text,
                       const QString& hint = QString())
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default from the start, so Enter could press the one that
    // has the focus. Switching that off leaves Enter to the OK button.
    b->setAutoDefault(false);
    // Without a hint no tips are set. With one, the status tip reaches the dialog's own status bar
    // through TPagesDlg::event.
    if (!hint.isEmpty()) {
        b->setToolTip(hint);
        b->setStatusTip(hint);
    }
    row->addWidget(b);
    return b;
}

// The user's application settings file may not have been written yet.
void ensureFolderOf(const QString& fileName)
{
    // mkpath creates missing parent folders too and is content when the folder exists. Its result
    // is not looked at here: a folder that could not be made shows up as a failure of the save
    // that follows.
    QDir().mkpath(QFileInfo(LocalPath(fileName)).absolutePath());
}

// The titles of the folder pickers of the clouds grid, by row.
QString cloudPickerTitle(int row)
{
    // The index is the grid row, so entry 0 stands for the header row and holds no title.
    static const char* const titles[] = {nullptr,
                                         "Kies uw algemene Tavodrive (K:)",
                                         "Kies uw Tavodrive map in Onedrive for business (O:)",
                                         "Kies uw Tavodrive map in Onedrive Personal (P:)",
                                         "Kies uw Tavodrive map in GoogleDrive (Q:)",
                                         "Kies uw Tavodrive map in Dropbox (R:)",
                                         "Kies uw Tavodrive map in Stack (S:)",
                                         "Kies uw Tavodrive map in Teams (T:)",
                                         "Kies uw Tavodrive map in Box (U:)"};
    // Rows outside 1 to 8 get an empty title, which also keeps the null entry away from fromUtf8.
    // The folder picker still opens for a later row, just without a title.
    if (row < 1 || row >= static_cast<int>(std::size(titles)))
        return {};
    return QString::fromUtf8(titles[row]);
}

} // namespace

// ---- pages ----

QWidget* TPagesDlg::buildProfilesPage()
{
    // The dialog is the parent for now; adding the page to PageControl1 in the constructor hands
    // it over to the tab widget.
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSProfiel"));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    ComboBoxUserprofile = new QComboBox(page);
    ComboBoxUserprofile->setObjectName(QStringLiteral("ComboBoxUserprofile"));
    for (const char* profile : kProfiles)
        ComboBoxUserprofile->addItem(QString::fromLatin1(profile));
    ChkBoxEdit = new QCheckBox(QStringLiteral("wijzigbaar"), page);
    ChkBoxEdit->setObjectName(QStringLiteral("ChkBoxEdit"));
    // clicked reports the user's action and not a setChecked from code, so edit mode changes by
    // hand only.
    connect(ChkBoxEdit, &QCheckBox::clicked, this, [this] { ChkBoxEditClick(); });
    top->addWidget(new QLabel(QStringLiteral("Profiel"), page));
    top->addWidget(ComboBoxUserprofile);
    top->addWidget(ChkBoxEdit);
    top->addStretch(1);
    BtnProfileRead = addButton(top, page, "BtnProfileRead", QStringLiteral("Read"));
    ButtonProfileWrite = addButton(top, page, "ButtonProfileWrite", QStringLiteral("Write"));
    connect(BtnProfileRead, &QPushButton::clicked, this, [this] { BtnProfileReadClick(); });
    connect(ButtonProfileWrite, &QPushButton::clicked, this, [this] { ButtonProfileWriteClick(); });
    layout->addLayout(top);

    StringGridOptions = new QTableWidget(page);
    StringGridOptions->setObjectName(QStringLiteral("StringGridOptions"));
    StringGridOptions->verticalHeader()->setDefaultSectionSize(18);
    StringGridOptions->verticalHeader()->setSectionsMovable(true);
    // An empty grid with one fixed row and one fixed column gives the page its shape until the
    // profiles are loaded from the network settings file.
    StringGridData design(11, 8, 1, 1);
    for (int c = 0; c < design.colCount(); ++c)
        design.setColWidth(c, 20);
    StringGridToTable(design, *StringGridOptions);
    // The page starts read-only to match the unchecked ChkBoxEdit. ChkBoxEditClick switches these
    // triggers together with the fixed row and column.
    StringGridOptions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(StringGridOptions, 1);

    // The popup menu of column and row actions.
    StringGridOptions->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Makes one menu action that calls a member function of the dialog. The member pointer is
    // captured by value because the connection outlives this builder, and the table is the parent,
    // so the actions go when it goes.
    auto action = [this](const char* name, const QString& text, void (TPagesDlg::*run)(),
                         const QString& hint = QString()) {
        auto* a = new QAction(text, StringGridOptions);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
        return a;
    };
    auto* columns = new QMenu(QStringLiteral("Kolom"), StringGridOptions);
    columns->addAction(action("ActionColumnMoveLeft", QStringLiteral("Kolom naar links"),
                              &TPagesDlg::ActionColumnMoveLeftExecute));
    columns->addAction(action("ActionColumnMoveRight", QStringLiteral("Kolom naar rechts"),
                              &TPagesDlg::ActionColumnMoveRightExecute));
    columns->addAction(
        action("ActionColInsert", QStringLiteral("Kolom invoegen"), &TPagesDlg::ActionColInsertExecute));
    columns->addAction(
        action("ActionColDelete", QStringLiteral("Kolom wissen"), &TPagesDlg::ActionColDeleteExecute));
    columns->addAction(
        action("ActionColAdd", QStringLiteral("Kolom toevoegen"), &TPagesDlg::ActionColAddExecute));
    columns->addAction(
        action("ActionColLess", QStringLiteral("Kolom minder"), &TPagesDlg::ActionColLessExecute));
    auto* rows = new QMenu(QStringLiteral("Rij"), StringGridOptions);
    rows->addAction(action("RowInsert", QStringLiteral("Rij invoegen"), &TPagesDlg::RowInsertExecute,
                           QStringLiteral("OP de huidige rij een rij invoegen")));
    rows->addAction(
        action("ActionRowDelete", QStringLiteral("Rij Wissen"), &TPagesDlg::ActionRowDeleteExecute));
    rows->addAction(action("ActionRowAdd", QStringLiteral("Rij toevoegen"), &TPagesDlg::ActionRowAddExecute));
    rows->addAction(action("ActionRowLess", QStringLiteral("Rij minder"), &TPagesDlg::ActionRowLessExecute,
                           QStringLiteral("Een regel minder")));
    // With ActionsContextMenu the popup is made from the table's own actions. Adding the menus'
    // menuAction gives it two submenus, and no code has to show the popup.
    StringGridOptions->addAction(columns->menuAction());
    StringGridOptions->addAction(rows->menuAction());
    return page;
}

// While the dialog is open the table itself holds the links, with a name and a target per row.
// Sorting and the writing of MyLinks.txt go through LinkLines, which turns the rows into
// name=value lines; SetLinkLines turns such lines back into rows.
QWidget* TPagesDlg::buildWebLinksPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSWebLinks"));
    auto* layout = new QVBoxLayout(page);
    ValueListEditorLinks = new QTableWidget(0, 2, page);
    ValueListEditorLinks->setObjectName(QStringLiteral("ValueListEditorLinks"));
    ValueListEditorLinks->setHorizontalHeaderLabels({QStringLiteral("Naam"), QStringLiteral("Doel")});
    ValueListEditorLinks->verticalHeader()->setVisible(false);
    ValueListEditorLinks->horizontalHeader()->setStretchLastSection(true);
    ValueListEditorLinks->setColumnWidth(0, 180);
    layout->addWidget(ValueListEditorLinks, 1);
    auto* row = new QHBoxLayout;
    addValueListButtons(ValueListEditorLinks, row, "BtnAddLink", "BtnDeleteLink");
    row->addStretch(1);
    BtnSaveLinks = addButton(row, page, "BtnSaveLinks", QStringLiteral("Links opslaan"));
    BtnLoadLinks = addButton(row, page, "BtnLoadLinks", QStringLiteral("Links lezen"));
    BtnSortLinks = addButton(row, page, "BtnSortLinks", QStringLiteral("Sorteer"));
    connect(BtnSaveLinks, &QPushButton::clicked, this, [this] { BtnSaveLinksClick(); });
    connect(BtnLoadLinks, &QPushButton::clicked, this, [this] { BtnLoadLinksClick(); });
    connect(BtnSortLinks, &QPushButton::clicked, this, [this] { ActionValuelistSortExecute(); });
    layout->addLayout(row);
    return page;
}

QWidget* TPagesDlg::buildCloudsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSClouds"));
    auto* layout = new QVBoxLayout(page);
    StringGridClouds = new QTableWidget(page);
    StringGridClouds->setObjectName(QStringLiteral("StringGridClouds"));
    StringGridClouds->verticalHeader()->setSectionsMovable(true);
    // Double-click is left out of the edit triggers because it opens the folder picker through
    // cellDoubleClicked. With it in the list, a cell editor would open on the same gesture.
    StringGridClouds->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                      QAbstractItemView::SelectedClicked);
    connect(StringGridClouds, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { StringGridCloudsDblClick(row, column); });
    layout->addWidget(StringGridClouds, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    BtnCloudsRead = addButton(row, page, "BtnCloudsRead", QStringLiteral("Clouds lezen"));
    BtnCloudsWrite = addButton(row, page, "BtnCloudsWrite", QStringLiteral("Clouds Opslaan"));
    BtnCloudsSetDrives =
        addButton(row, page, "BtnCloudsSetDrives", QStringLiteral("Datalocatie naar Driveletter"),
                  QStringLiteral("Map actieve paths naar Driveletters"));
    connect(BtnCloudsRead, &QPushButton::clicked, this, [this] { ActionCloudsReadExecute(); });
    connect(BtnCloudsWrite, &QPushButton::clicked, this, [this] { ActionCloudsWriteExecute(); });
    connect(BtnCloudsSetDrives, &QPushButton::clicked, this, [this] { ActionCloudsSetDrivesExecute(); });
    layout->addLayout(row);
    return page;
}

QWidget* TPagesDlg::buildIniPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetIni"));
    auto* layout = new QVBoxLayout(page);
    // A bare tab bar instead of a tab widget: the tabs choose which ini file is read, and one set
    // of lists and one memo below serves them all.
    TabControl1 = new QTabBar(page);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setExpanding(false);
    // The tab order must agree with the cases of IniTabFile, and the number of tabs with the loop
    // in IniFilesTodatabase.
    for (const char* tab : {"Company", "AllUsers", "ThisUser", "Application"})
        TabControl1->addTab(QString::fromLatin1(tab));
    layout->addWidget(TabControl1);
    auto* top = new QHBoxLayout;
    // More than a caption: the text of this label is the file name that the clicks in the lists
    // read from and that ActionEditIniExecute opens. Text added around the name would break both.
    Labelini = new QLabel(QStringLiteral("Current ini-file"), page);
    Labelini->setObjectName(QStringLiteral("Labelini"));
    Labelini->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(Labelini, 1);
    BtnEditIni = addButton(top, page, "BtnEditIni", QStringLiteral("Edit Ini"));
    BtnIniToClipboard = addButton(top, page, "BtnIniToClipboard", QStringLiteral("Inis To Clipboard"));
    BtnAllInOneTell = addButton(top, page, "BtnAllInOneTell", QStringLiteral("AllInOne Tell"));
    connect(BtnEditIni, &QPushButton::clicked, this, [this] { ActionEditIniExecute(); });
    connect(BtnIniToClipboard, &QPushButton::clicked, this, [this] { BtnIniToClipboardClick(); });
    connect(BtnAllInOneTell, &QPushButton::clicked, this, [this] { BtnAllInOneTellClick(); });
    layout->addLayout(top);

    auto* inner = new QTabWidget(page);
    inner->setObjectName(QStringLiteral("PageControlIni"));
    auto* vars = new QWidget(inner);
    vars->setObjectName(QStringLiteral("Variabelen"));
    auto* grid = new QGridLayout(vars);
    ListBoxIniSections = new QListWidget(vars);
    ListBoxIniSections->setObjectName(QStringLiteral("ListBoxIniSections"));
    ListBoxIniVars = new QListWidget(vars);
    ListBoxIniVars->setObjectName(QStringLiteral("ListBoxIniVars"));
    EditIniValue = new QLineEdit(vars);
    EditIniValue->setObjectName(QStringLiteral("EditIniValue"));
    // The page browses and does not write. A change to an ini file is made in the program that
    // ActionEditIniExecute opens for it.
    EditIniValue->setReadOnly(true);
    grid->addWidget(ListBoxIniSections, 0, 0);
    grid->addWidget(ListBoxIniVars, 0, 1);
    grid->addWidget(EditIniValue, 1, 0, 1, 2);
    inner->addTab(vars, QStringLiteral("Variabelen"));
    MemoIni = new QPlainTextEdit(inner);
    MemoIni->setObjectName(QStringLiteral("MemoIni"));
    MemoIni->setReadOnly(true);
    MemoIni->setLineWrapMode(QPlainTextEdit::NoWrap);
    inner->addTab(MemoIni, QStringLiteral("Ini-file"));
    layout->addWidget(inner, 1);

    // Connected after the tabs and the widgets exist. Adding the first tab already makes it
    // current and emits currentChanged, and TabControl1Change would then reach for lists and a
    // memo that had not been made.
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int index) { TabControl1Change(index); });
    connect(ListBoxIniSections, &QListWidget::itemClicked, this, [this] { ReadIniVars(Labelini->text()); });
    connect(ListBoxIniVars, &QListWidget::itemClicked, this, [this] {
        // Both lists need a current item, since the section and the key together name the value.
        // Without the test a null item would be dereferenced.
        if (ListBoxIniSections->currentItem() && ListBoxIniVars->currentItem())
            ReadIniValue(Labelini->text(), ListBoxIniSections->currentItem()->text(),
                         ListBoxIniVars->currentItem()->text());
    });
    return page;
}

// ---- initial filling ----

void TPagesDlg::initialize()
{
    // The web links, the folder templates and the clouds, each on its page.
    loadWebLinks();
    loadFolderTemplates();
    // Nothing is read from disk for this: the grid shows the clouds that m_settings holds already.
    // ActionCloudsReadExecute is the way to read them anew.
    showClouds();
    // The profiles of the network settings file.
    const QString file = GetNetwTavoIni();
    // A missing file is thrown as the same StringGridError that a failed load gives, so one
    // handler reports both and the filling goes on.
    try {
        if (settingsFileExists(file))
            StringGridLoadFromIni(*StringGridOptions, file, kProfilesSection);
        else
            throw StringGridError(file);
    } catch (const StringGridError&) {
        ShowMessage(QStringLiteral("Configuration Error: GetNetwTavoIni|Profiles (%1) not found").arg(file));
    }
    // Does nothing as long as MenuOptionNames is empty. ActionMaintananceExecute sets the names
    // after PagesDlgOf has run this filling, and FormShow then makes the same call again.
    fillOptionNames();
}

void TPagesDlg::loadWebLinks()
{
    // Receives the name of the file that was not found and stays empty otherwise. The lines that
    // came back are shown in either case.
    QString missing;
    const QStringList lines = WebLinkLines(&missing);
    if (!missing.isEmpty())
        ShowMessage(QStringLiteral("Configuration Error: File (%1) not found: No Weblinks").arg(missing));
    SetLinkLines(lines);
}

// ---- profiles ----

void TPagesDlg::fillOptionNames()
{
    // Without names from the main window there is nothing to fill in, and the round trip through
    // editOptions is saved.
    if (MenuOptionNames.isEmpty())
        return;
    editOptions([this](StringGridData& grid) {
        // The grid grows when it is too short but is never cut back, so extra rows from the
        // settings file stay. Row 0 is the header, hence the plus one: 20 names need 21 rows.
        if (grid.rowCount() < MenuOptionNames.size() + 1)
            grid.setRowCount(static_cast<int>(MenuOptionNames.size()) + 1);
        for (int r = 1; r <= MenuOptionNames.size(); ++r) {
            // A name that the file supplies wins; only empty cells are filled. Name r - 1 belongs
            // in row r because of the header row.
            if (grid.cell(0, r).isEmpty())
                grid.setCell(0, r, MenuOptionNames.at(r - 1));
        }
    });
}

// The path by which the column and row actions change the options: the table is copied into a
// StringGridData, the edit works on that copy, and the result is written back over the table. An
// edit that returns early therefore still rewrites the table, with the same content. The edit must
// not touch StringGridOptions itself, as the write-back would undo it.
void TPagesDlg::editOptions(const std::function<void(StringGridData&)>& edit)
{
    StringGridData grid = StringGridFromTable(*StringGridOptions);
    edit(grid);
    StringGridToTable(grid, *StringGridOptions);
}

void TPagesDlg::BtnProfileReadClick()
{
    const QString file = GetNetwTavoIni();
    // The file name stands after ": " because StatusBarDblClick cuts the text there to open the
    // file. The messages that name a saved or read file follow this pattern.
    ShowStatus(QStringLiteral("gelezen (Profiles): %1").arg(file));
    if (!settingsFileExists(file)) {
        ShowMessage(QStringLiteral("Check Configuration: Profiles not found in %1").arg(file));
        return;
    }
    try {
        StringGridLoadFromIni(*StringGridOptions, file, kProfilesSection);
    } catch (const StringGridError& e) {
        ShowMessage(e.message());
    }
    // Runs after a failed load as well, so the empty cells of the first column still get their
    // option names.
    fillOptionNames();
}

void TPagesDlg::ButtonProfileWriteClick()
{
    const QString file = GetNetwTavoIni();
    ShowStatus(QStringLiteral("Opgeslagen (Profiles): %1").arg(file));
    // The profiles go into an existing network settings file only. When it is not there the user
    // is told so and nothing is written, which keeps a wrong location from getting a new file.
    if (!settingsFileExists(file)) {
        ShowMessage(QStringLiteral("Check Configuration: Profiles in (%1) not found").arg(file));
        return;
    }
    try {
        StringGridSaveToIni(*StringGridOptions, file, kProfilesSection);
    } catch (const StringGridError& e) {
        ShowMessage(e.message());
    }
}

void TPagesDlg::ChkBoxEditClick()
{
    const bool editable = ChkBoxEdit->isChecked();
    editOptions([editable](StringGridData& grid) {
        // Read-only mode has one fixed column and one fixed row, but at least one of each must
        // stay free. With 8 columns min(1, 7) gives 1; with a single column min(1, 0) gives 0.
        // Edit mode fixes none, so that the headers and names can be changed too.
        grid.setFixedCols(editable ? 0 : std::min(1, grid.colCount() - 1));
        grid.setFixedRows(editable ? 0 : std::min(1, grid.rowCount() - 1));
    });
    StringGridOptions->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                                : QAbstractItemView::NoEditTriggers);
    StringGridFitColumns(*StringGridOptions);
}

void TPagesDlg::ActionColumnMoveLeftExecute()
{
    editOptions([](StringGridData& grid) {
        // Column 0 holds the names and column 1 the first profile: the
        // first two never move left.
        if (grid.col() < 3)
            return;
        // The swap and the current column move together, so repeating the action carries the same
        // column on: from 5 it goes to 4, 3 and 2, where the test above ends it.
        StringGridSwapColumnsAll(grid, grid.col(), grid.col() - 1);
        grid.setCol(grid.col() - 1);
    });
}

void TPagesDlg::ActionColumnMoveRightExecute()
{
    editOptions([](StringGridData& grid) {
        // The last column has no right neighbour to change places with. The test also keeps the
        // swap below from going past the end of the grid.
        if (grid.col() >= grid.colCount() - 1)
            return;
        StringGridSwapColumnsAll(grid, grid.col(), grid.col() + 1);
        grid.setCol(grid.col() + 1);
    });
}

void TPagesDlg::ActionColInsertExecute()
{
    editOptions([](StringGridData& grid) { StringGridInsertColumn(grid, grid.col()); });
}

void TPagesDlg::ActionColDeleteExecute()
{
    editOptions([](StringGridData& grid) {
        // The last remaining column is kept, so the grid cannot lose all its columns here. The
        // same holds for the rows in ActionRowDeleteExecute.
        if (grid.colCount() > 1)
            StringGridDeleteColumn(grid, grid.col());
    });
}

void TPagesDlg::ActionColAddExecute()
{
    editOptions([](StringGridData& grid) { StringGridAddColumn(grid); });
}

void TPagesDlg::ActionColLessExecute()
{
    editOptions([](StringGridData& grid) { grid.setColCount(grid.colCount() - 1); });
}

void TPagesDlg::RowInsertExecute()
{
    editOptions([](StringGridData& grid) { StringGridInsertRow(grid, grid.row()); });
}

void TPagesDlg::ActionRowDeleteExecute()
{
    editOptions([](StringGridData& grid) {
        if (grid.rowCount() > 1)
            StringGridDeleteRow(grid, grid.row());
    });
}

void TPagesDlg::ActionRowAddExecute()
{
    editOptions([](StringGridData& grid) { grid.setRowCount(grid.rowCount() + 1); });
}

void TPagesDlg::ActionRowLessExecute()
{
    // Lowers the row count instead of deleting the current row, as ActionRowDeleteExecute does,
    // and stops at one: with 1 row max(1, 0) leaves 1.
    editOptions([](StringGridData& grid) { grid.setRowCount(std::max(1, grid.rowCount() - 1)); });
}

// Reads the table as it stands, so marks that were changed but not written to the network file
// count. An empty result means that the chosen profile has no mark, and ActionMaintananceExecute
// then leaves the user's menu options alone.
QString TPagesDlg::ProfileMenuOptions() const
{
    const StringGridData grid = StringGridFromTable(*StringGridOptions);
    // Column 0 holds the option names, so the profile at index 2 is found in column 3.
    // MenuOptionsFromProfiles below is given the index and not this column.
    const int column = ComboBoxUserprofile->currentIndex() + 1;
    for (int r = 1; r < grid.rowCount(); ++r) {
        // One capital X is enough to call the column filled; a small x does not count here. The
        // whole column is then evaluated by MenuOptionsFromProfiles.
        if (grid.cell(column, r) == QLatin1String("X"))
            return MenuOptionsFromProfiles(grid, ComboBoxUserprofile->currentIndex());
    }
    return {};
}

// ---- web links ----

QStringList TPagesDlg::LinkLines() const
{
    QStringList lines;
    for (int r = 0; r < ValueListEditorLinks->rowCount(); ++r) {
        const QTableWidgetItem* key = ValueListEditorLinks->item(r, 0);
        const QTableWidgetItem* value = ValueListEditorLinks->item(r, 1);
        // A row without a name is left out, such as one just added and not yet filled in. A
        // missing target is allowed and gives "name=".
        if (!key || key->text().isEmpty())
            continue;
        lines << key->text() + QLatin1Char('=') + (value ? value->text() : QString());
    }
    return lines;
}

void TPagesDlg::SetLinkLines(const QStringList& lines)
{
    // Setting the row count to zero drops the old rows and their items, so the lines replace the
    // table's content and are not added to it.
    ValueListEditorLinks->setRowCount(0);
    for (const QString& line : lines) {
        // The split is at the first equals sign, so a target may hold more of them:
        // "Shop=page?id=7" gives the name "Shop" and the target "page?id=7". A line without the
        // sign (-1) or with an empty name (0) is passed over.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        // The row count before the insert is the index of the new last row, which keeps the links
        // in the order of the lines.
        const int r = ValueListEditorLinks->rowCount();
        ValueListEditorLinks->insertRow(r);
        ValueListEditorLinks->setItem(r, 0, new QTableWidgetItem(line.left(eq)));
        ValueListEditorLinks->setItem(r, 1, new QTableWidgetItem(line.mid(eq + 1)));
    }
}

void TPagesDlg::BtnSaveLinksClick()
{
    QString error;
    ensureFolderOf(GetVekUserAppIni());
    // The two copies are saved independently. A failure in the ini file goes to the log and the
    // text file is still tried; a failure there is shown to the user, and the status line then
    // reports no save.
    if (!ValueListToIniSection(ValueListEditorLinks, GetVekUserAppIni(), kWebLinksSection, &error))
        LogLine(QStringLiteral("WebLinks not saved to %1: %2").arg(GetVekUserAppIni(), error));
    const QString file = PathJoin(GetVekUserAppDataPath(), kMyLinksFile);
    if (!SaveLinesToFile(file, LinkLines())) {
        ShowMessage(QStringLiteral("MyLinks could not be saved"));
        return;
    }
    ShowStatus(QStringLiteral("Saved to: ") + file);
}

void TPagesDlg::BtnLoadLinksClick()
{
    TranslateForm(this);
    const QString file = GetVekUserAppIni();
    // Without a file the table keeps what it shows, including rows that were not saved.
    if (settingsFileExists(file))
        IniSectionToValueList(ValueListEditorLinks, file, kWebLinksSection);
    ShowStatus(QStringLiteral("gelezen: %1").arg(file));
}

void TPagesDlg::ActionValuelistSortExecute()
{
    // Sorts the table and saves nothing; the new order reaches the files with BtnSaveLinksClick.
    // Rows without a name disappear on the way, since LinkLines leaves them out.
    SetLinkLines(ValueListSort(LinkLines()));
}

// ---- clouds ----

void TPagesDlg::showClouds()
{
    StringGridData grid(10, 11, 0, 1);
    const QFontMetrics metrics(StringGridClouds->font());
    // The clouds measure their texts through this function and so need no font themselves. It uses
    // the font of the table, on which the widths will be applied.
    m_settings.MyClouds.ToStringGrid(
        grid, [metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    StringGridToTable(grid, *StringGridClouds);
}

// Runs when the clouds page becomes current, from the handler in the constructor, so the status
// line and both tooltips give the file name as it is at that moment.
void TPagesDlg::TSCloudsShow()
{
    const QString file = m_settings.MyClouds.Inifilename;
    ShowStatus(QStringLiteral("Clouds gedefinieerd in: %1").arg(file));
    BtnCloudsRead->setToolTip(file);
    BtnCloudsWrite->setToolTip(file);
}

void TPagesDlg::ActionCloudsReadExecute()
{
    TProgramSettings& g = m_settings;
    const QString file = GetVekUserAppIni();
    g.MyClouds.IndexedCloudCount = 0;
    if (!settingsFileExists(file))
        return;
    ShowStatus(QStringLiteral("gelezen (section:clouds): %1").arg(file));
    CloudsIniRead(file, g);
    // An index from before the read could point at a different cloud in the new list, so the
    // choice starts at 0 again.
    g.MyClouds.CurrentCloudIndex = 0;
    // The grid shows the clouds as read, in the layout its save takes back.
    showClouds();
    Memo1->setPlainText(ListCloudFormulas(g.MyClouds, TPaths(g).GetCurrentPrnr()).join(QLatin1Char('\n')));
}

void TPagesDlg::ActionCloudsWriteExecute()
{
    TProgramSettings& g = m_settings;
    const QString file = GetVekUserAppIni();
    // The grid goes into the settings before the file is written. If the save fails, the settings
    // keep the new values for the rest of the session. After a successful save the grid is filled
    // from the settings again and shows what they took over.
    g.MyClouds.FromStringGrid(StringGridFromTable(*StringGridClouds));
    QString error;
    ensureFolderOf(file);
    if (!g.MyClouds.IniWrite(file, &error)) {
        ShowMessage(QStringLiteral("Saving clouds to %1 failed").arg(file));
        return;
    }
    showClouds();
    ShowStatus(QStringLiteral("clouds succesfully saved to: %1").arg(file));
}

void TPagesDlg::ActionCloudsSetDrivesExecute()
{
    // Linux has no drive letters to map: the drive map file says which folder
    // stands behind a letter, so each active cloud's folder is written there.
    const TMyclouds& clouds = m_settings.MyClouds;
    // Works from the clouds in the settings and not from the grid: a folder changed in the table
    // counts after "Clouds Opslaan". The outcome per cloud is gathered here and shown in one go on
    // the results page.
    QStringList report{QStringLiteral("Datalocatie naar Driveletter (%1):").arg(DriveMapFile())};
    for (const Tcloud& cloud : clouds.Mycloud) {
        const QString drive = cloud.drive.trimmed();
        // Takes named, enabled clouds whose drive starts with a letter and a colon. The length is
        // tested before the characters are read, so an empty drive or a lone "O" is skipped
        // safely, and "1:" falls out on the letter test. The value " o: " is trimmed and gives the
        // letter O.
        if (cloud.naam.isEmpty() || !cloud.enabled || drive.size() < 2 || drive.at(1) != QLatin1Char(':') ||
            !drive.at(0).isLetter())
            continue;
        const QChar letter = drive.at(0).toUpper();
        const QString path = cloud.path.trimmed();
        // A cloud whose folder is its own drive has nothing to put behind it.
        if (path.startsWith(QString(letter) + QLatin1Char(':'), Qt::CaseInsensitive))
            continue;
        const QString folder = LocalPath(path);
        // A cloud without an existing folder is reported and not written, and the loop goes on
        // with the next one.
        if (path.isEmpty() || !QFileInfo(folder).isDir()) {
            report << QStringLiteral("%1: %2 map %3 niet gevonden").arg(letter).arg(cloud.naam, cloud.path);
            continue;
        }
        // The drive map gets the absolute path, so its meaning does not depend on the folder the
        // program was started from.
        const QString absolute = QFileInfo(folder).absoluteFilePath();
        QString error;
        if (SaveDriveFolder(letter, absolute, &error))
            report << QStringLiteral("%1: %2").arg(letter).arg(absolute);
        else
            report << QStringLiteral("Error: CloudsSetDrives: %1 failed: %2").arg(DriveMapFile(), error);
    }
    Memo1->setPlainText(report.join(QLatin1Char('\n')));
    ShowStatus(QStringLiteral("Saved to: ") + DriveMapFile());
}

void TPagesDlg::StringGridCloudsDblClick(int row, int column)
{
    // Column 1 is the one with the folders and row 0 is the header. Other cells ignore the
    // double-click.
    if (column != 1 || row < 1)
        return;
    QTableWidgetItem* item = StringGridClouds->item(row, column);
    QString start = item ? item->text() : QString();
    // Rows 2 and 3 are the two Onedrive rows of cloudPickerTitle. When their cell names no
    // existing folder, the picker starts in the one from the matching environment variable,
    // provided that one exists; otherwise it starts from the cell's text.
    if ((row == 2 || row == 3) && !LocalDirectoryExists(start)) {
        const QString env =
            GetEnvVar(row == 2 ? QStringLiteral("OnedriveBusiness") : QStringLiteral("Onedrive"));
        if (!env.isEmpty() && LocalDirectoryExists(env))
            start = env;
    }
    const QString chosen = SelectFolder(cloudPickerTitle(row), start);
    // A cancelled picker gives an empty name, and then the cell stays as it was.
    if (chosen.isEmpty() || !LocalDirectoryExists(chosen))
        return;
    // A cell that was never filled has no item. The table takes ownership of the new one.
    if (!item) {
        item = new QTableWidgetItem;
        StringGridClouds->setItem(row, column, item);
    }
    // Changes the table only. ActionCloudsWriteExecute brings the folder into the settings and the
    // file.
    item->setText(chosen);
}

// ---- ini browser ----

QString TPagesDlg::IniTabFile(int index) const
{
    // The numbers are the tab positions set in buildIniPage. Another index gives an empty file
    // name.
    switch (index) {
    case 0:
        return m_settings.Files.ThisCompanyDataPath;
    case 1:
        return GetVekAllUserAppIni();
    case 2:
        return GetVekUserAppIni();
    case 3:
        return GetVekThisAppIni();
    default:
        return {};
    }
}

void TPagesDlg::TabControl1Change(int index)
{
    setWindowTitle(QString::number(index));
    const QString file = IniTabFile(index);
    // Set before the file is tested, because the later clicks in the lists take their file name
    // from this label.
    Labelini->setText(file);
    MemoIni->clear();
    if (!settingsFileExists(file)) {
        ShowTimedMessage(QStringLiteral("ReadInisections (%1) failed").arg(file));
        return;
    }
    // What is shown may be seen by others: password values are masked.
    MemoIni->setPlainText(MaskIniLines(ReadSettingsLines(file)).join(QLatin1Char('\n')));
    // The order matters: the variables come from the current section, and the value needs both
    // current items. The two readers select their first row for that purpose.
    ReadIniSections(file);
    ReadIniVars(file);
    if (ListBoxIniSections->currentItem() && ListBoxIniVars->currentItem())
        ReadIniValue(file, ListBoxIniSections->currentItem()->text(), ListBoxIniVars->currentItem()->text());
}

void TPagesDlg::ReadIniSections(const QString& fileName)
{
    ListBoxIniSections->clear();
    if (!settingsFileExists(fileName)) {
        ShowTimedMessage(QStringLiteral("ReadInisections (%1) failed").arg(fileName));
        return;
    }
    try {
        ListBoxIniSections->addItems(openSettingsIni(fileName)->ReadSections());
    } catch (const IniFileError&) {
        ShowTimedMessage(QStringLiteral("ReadInisections (%1) failed").arg(fileName));
        return;
    }
    // Selecting a row from code does not emit itemClicked, so the next list is not filled by this.
    // The caller has to call ReadIniVars itself.
    if (ListBoxIniSections->count() > 0)
        ListBoxIniSections->setCurrentRow(0);
}

void TPagesDlg::ReadIniVars(const QString& fileName)
{
    ListBoxIniVars->clear();
    if (!settingsFileExists(fileName)) {
        ShowTimedMessage(QStringLiteral("ReadIniVars (%1) failed").arg(fileName));
        return;
    }
    // A file without sections has no current item. The list of variables then stays empty and no
    // failure is reported.
    if (!ListBoxIniSections->currentItem())
        return;
    try {
        ListBoxIniVars->addItems(
            openSettingsIni(fileName)->ReadSection(ListBoxIniSections->currentItem()->text()));
    } catch (const IniFileError&) {
        ShowTimedMessage(QStringLiteral("ReadIniVars (%1) failed").arg(fileName));
        return;
    }
    if (ListBoxIniVars->count() > 0)
        ListBoxIniVars->setCurrentRow(0);
}

void TPagesDlg::ReadIniValue(const QString& fileName, const QString& section, const QString& key)
{
    if (!settingsFileExists(fileName)) {
        ShowTimedMessage(
            QStringLiteral("ReadIniValue: section(%1,%2),  from %3 failed").arg(section, key, fileName));
        return;
    }
    try {
        // The text passes through ShownIniValue with its key before it is shown, just as the
        // memo's lines pass through MaskIniLines. A new place that shows ini values needs such a
        // step too. A key that is not in the file reads as an empty string.
        EditIniValue->setText(
            ShownIniValue(key, openSettingsIni(fileName)->ReadString(section, key, QString())));
    } catch (const IniFileError&) {
        ShowTimedMessage(
            QStringLiteral("ReadIniValue: section(%1,%2),  from %3 failed").arg(section, key, fileName));
    }
}

void TPagesDlg::ActionEditIniExecute()
{
    ShellOpen(Labelini->text());
}

void TPagesDlg::BtnIniToClipboardClick()
{
    IniFilesTodatabase();
}

void TPagesDlg::IniFilesTodatabase()
{
    Memo1->clear();
    QStringList lines;
    for (int index = 0; index < 4; ++index) {
        // A file that is missing or unreadable is left out; the others still
        // reach the clipboard.
        Labelini->setText(IniTabFile(index));
        IniFileLines(m_settings.ThisUser.Get().Username, IniTabFile(index), lines);
    }
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    // Taken from the memo, so that the clipboard holds exactly what the results page shows.
    CopyTextToClipboard(Memo1->toPlainText());
}

void TPagesDlg::BtnAllInOneTellClick()
{
    // One list is handed to the user, the company and the system in turn, and the memo is set once
    // at the end.
    QStringList lines;
    m_settings.ThisUser.Get().Tell(lines);
    m_settings.ThisCompany.Get().Tell(lines);
    m_settings.ThisSystem.Get().Tell(lines);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace tavo
