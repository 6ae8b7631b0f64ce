// The settings dialog's project folders and archive pages, the installation
// check and the exports of the settings to the desktop.

#include "settings/pagesdlg_ui.h"
#include "settings/webtemplates.h"

#include "settings/checklist_ui.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/projectarchive.h"
#include "settings/projectfolders.h"
#include "settings/settingsdialog.h"
#include "settings/settingsfiles.h"

#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/stringgrid.h"
#include "foundation/stringgrid_ui.h"
#include "foundation/strings.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavo {

namespace {

// Turns the named templates in ValueListEditorDirs into real project folders, links, archive
// copies and removals. FolderTemplates reads that table afresh for each action, which then fills
// in the project. CreateProjectDirs and UpdateProjectArchief lay out StringGrid1, and archiveRow,
// UpdateProjectDirs and Wissen1Click take their paths from its cells by the column numbers below.
// ReportText carries the outcome from creating folders to creating links. Both pages must be built
// before EditPrnr changes, since its handler writes to EditArchiefLoc. The remaining handlers list
// the installation and write the user, company and system settings to desktop files.
enum ArchiveColumn { ColName = 0, ColWork = 1, ColWorkBytes = 2, ColArchive = 3, ColArchiveBytes = 4 };

// The order must follow ArchiveColumn, because the titles are set by index. "Bytes" occurs twice:
// once for the work folder and once for the archive.
const QStringList kArchiveTitles = {QStringLiteral("Naam"), QStringLiteral("Werkmaplocatie"),
                                    QStringLiteral("Bytes"), QStringLiteral("Archief locatie"),
                                    QStringLiteral("Bytes")};

// A table cell that was never filled has no item, so a null item reads as an empty text.
QString tableCell(const QTableWidget* table, int row, int col)
{
    const QTableWidgetItem* item = table->item(row, col);
    return item ? item->text() : QString();
}

// The template without its last part: the folder in which the project's
// folder is sought.
QString parentOfTemplate(const QString& value)
{
    // Either kind of slash may separate the parts, so the later of the two wins. "P:\Werk\%1" is
    // cut at index 7 and gives "P:\Werk". A text without a slash, or with one only at the start,
    // gives "".
    const int cut = std::max(value.lastIndexOf(QLatin1Char('\\')), value.lastIndexOf(QLatin1Char('/')));
    return cut > 0 ? value.left(cut) : QString();
}

// The name of the folder itself, for a path with or without closing delimiters: "P:\Werk\2024
// Brug\" gives "2024 Brug".
QString lastPart(const QString& path)
{
    QString text = path;
    while (EndsWithPathDelimiter(text))
        text.chop(1);
    // Without any slash cut is -1, so mid(0) returns the whole text.
    const int cut = std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/')));
    return text.mid(cut + 1);
}

// Asked where the folder's file system has no trash.
bool confirmPermanentDelete(const QString& folder)
{
    return MessageDlg(
               folder + QStringLiteral(" staat niet op een plek met prullenbak.\r\nDefinitief verwijderen ?"),
               MsgDlgType::mtWarning, mbYesNo) == mrYes;
}

// Joins with one backslash where the folder has no closing delimiter: "D:\Archief" and
// "Tekeningen" give "D:\Archief\Tekeningen". An empty folder gets a delimiter too and would give
// "\Tekeningen", so callers with an optional folder test for empty first.
QString joinFolder(const QString& folder, const QString& name)
{
    return WithTrailingDelimiter(folder, u'\\', EmptyFolder::GetsDelimiter) + name;
}

} // namespace

// ---- pages ----

QWidget* TPagesDlg::buildFoldersPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSMappenEnLinks"));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    EditPrnr = new QLineEdit(page);
    EditPrnr->setObjectName(QStringLiteral("EditPrnr"));
    // The project is set by code, as in CreateProjectFolders, and not typed here.
    EditPrnr->setReadOnly(true);
    EditPrnr->setToolTip(QStringLiteral("Projectnummer en omschrijving"));
    EditPrnr->setStatusTip(EditPrnr->toolTip());
    top->addWidget(new QLabel(QStringLiteral("Project"), page));
    top->addWidget(EditPrnr, 1);
    layout->addLayout(top);

    ValueListEditorDirs = new QTableWidget(0, 2, page);
    ValueListEditorDirs->setObjectName(QStringLiteral("ValueListEditorDirs"));
    ValueListEditorDirs->setHorizontalHeaderLabels({QStringLiteral("Naam"), QStringLiteral("Waarde")});
    ValueListEditorDirs->verticalHeader()->setVisible(false);
    ValueListEditorDirs->horizontalHeader()->setStretchLastSection(true);
    ValueListEditorDirs->setColumnWidth(0, 160);
    layout->addWidget(ValueListEditorDirs, 1);

    auto* row = new QHBoxLayout;
    addValueListButtons(ValueListEditorDirs, row, "BtnAddDir", "BtnDeleteDir");
    row->addStretch(1);
    ChkboxCreateDirs = new QCheckBox(QStringLiteral("Maak Mappen"), page);
    ChkboxCreateDirs->setObjectName(QStringLiteral("ChkboxCreateDirs"));
    ChkBoxCreateProjLinks = new QCheckBox(QStringLiteral("Maak Index"), page);
    ChkBoxCreateProjLinks->setObjectName(QStringLiteral("ChkBoxCreateProjLinks"));
    ChkBoxCreateUserProjLink = new QCheckBox(QStringLiteral("Maak UserProjectlink"), page);
    ChkBoxCreateUserProjLink->setObjectName(QStringLiteral("ChkBoxCreateUserProjLink"));
    BtnDirsCreate = new QPushButton(QStringLiteral("Maak Mappen"), page);
    BtnDirsCreate->setObjectName(QStringLiteral("BtnDirsCreate"));
    // In a dialog a push button is auto-default, so Enter in an edit field could press it;
    // switching that off keeps folders from being made by accident.
    BtnDirsCreate->setAutoDefault(false);
    BtnDirsCreate->setToolTip(QStringLiteral("Maak de mappen en links van het project"));
    connect(BtnDirsCreate, &QPushButton::clicked, this, [this] { ActionDirsCreateExecute(); });
    // The casts give the list one element type; the loop cannot deduce it from a mix of check
    // boxes and a button.
    for (QWidget* w : {static_cast<QWidget*>(ChkboxCreateDirs), static_cast<QWidget*>(ChkBoxCreateProjLinks),
                       static_cast<QWidget*>(ChkBoxCreateUserProjLink), static_cast<QWidget*>(BtnDirsCreate)})
        row->addWidget(w);
    layout->addLayout(row);

    // Keeps the archive location in step with the project. EditArchiefLoc is made in
    // buildArchivePage, so it is read only when the signal fires; no text may be set in EditPrnr
    // before that page exists.
    connect(EditPrnr, &QLineEdit::textChanged, this,
            [this](const QString& text) { EditArchiefLoc->setText(GetArchiefDir(text)); });
    return page;
}

QWidget* TPagesDlg::buildArchivePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSArchiveren"));
    auto* layout = new QVBoxLayout(page);
    StringGrid1 = new QTableWidget(page);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    // The cells hold the paths that archiving and deleting act on, so they cannot be edited by
    // hand.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the actions added to the grid form its context menu, in the order in which
    // they are added.
    StringGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Makes one menu entry from an object name, a caption and the member function to run.
    // StringGrid1 owns the action and must exist before the first call.
    auto action = [this](const char* name, const QString& text, void (TPagesDlg::*run)()) {
        auto* a = new QAction(text, StringGrid1);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
        StringGrid1->addAction(a);
    };
    action("Archiveer1", QStringLiteral("&Archiveer"), &TPagesDlg::Archiveer1Click);
    action("ArchiveAll", QStringLiteral("Archiveer alle"), &TPagesDlg::ArchiveAllClick);
    action("Wissen1", QStringLiteral("&Wissen"), &TPagesDlg::Wissen1Click);
    action("Updatemapgrootte1", QStringLiteral("&Update mapgrootte"), &TPagesDlg::Updatemapgrootte1Click);
    layout->addWidget(StringGrid1, 1);
    auto* row = new QHBoxLayout;
    EditArchiefLoc = new QLineEdit(page);
    EditArchiefLoc->setObjectName(QStringLiteral("EditArchiefLoc"));
    EditArchiefLoc->setToolTip(QStringLiteral("archieflocatie"));
    EditArchiefLoc->setStatusTip(EditArchiefLoc->toolTip());
    BtnDirsErase = new QPushButton(QStringLiteral("Mappen verwijderen"), page);
    BtnDirsErase->setObjectName(QStringLiteral("BtnDirsErase"));
    BtnDirsErase->setAutoDefault(false);
    BtnDirsErase->setToolTip(QStringLiteral("Bestaande mappen verwijderen"));
    BtnDirsErase->setStatusTip(BtnDirsErase->toolTip());
    connect(BtnDirsErase, &QPushButton::clicked, this, [this] { ActionDirsEraseExecute(); });
    row->addWidget(new QLabel(QStringLiteral("Archief"), page));
    row->addWidget(EditArchiefLoc, 1);
    row->addWidget(BtnDirsErase);
    layout->addLayout(row);
    return page;
}

// ---- folder templates ----

QList<QPair<QString, QString>> TPagesDlg::FolderTemplates() const
{
    // Rows without a name are dropped, so a position in the result counts named rows and can be
    // lower than the table row. The methods that treat positions 0 and 1 apart rely on this count.
    TFolderTemplates templates;
    for (int r = 0; r < ValueListEditorDirs->rowCount(); ++r) {
        const QString name = tableCell(ValueListEditorDirs, r, 0);
        if (!name.isEmpty())
            templates.append({name, tableCell(ValueListEditorDirs, r, 1)});
    }
    return templates;
}

// Replaces the whole table. Setting the row count to 0 deletes the old items, and the table takes
// ownership of the new ones.
void TPagesDlg::SetFolderTemplates(const QList<QPair<QString, QString>>& templates)
{
    ValueListEditorDirs->setRowCount(0);
    for (const auto& row : templates) {
        const int r = ValueListEditorDirs->rowCount();
        ValueListEditorDirs->insertRow(r);
        ValueListEditorDirs->setItem(r, 0, new QTableWidgetItem(row.first));
        ValueListEditorDirs->setItem(r, 1, new QTableWidgetItem(row.second));
    }
}

QString TPagesDlg::AppValuesFile() const
{
    return AppValuesFilePath();
}

// Rows already in the table survive a missing file; the starting rows fill the table only when it
// has no named row. The message is shown in both cases.
void TPagesDlg::loadFolderTemplates()
{
    // The office's own folder set, when it has one; else the starting rows.
    bool found = false;
    const TFolderTemplates templates = ReadFolderTemplates(&found);
    if (!found) {
        if (FolderTemplates().isEmpty())
            SetFolderTemplates(templates);
        ShowMessage(QStringLiteral("Configuration Error: File (%1) not found: creating Projects will fail!")
                        .arg(AppValuesFile()));
        return;
    }
    SetFolderTemplates(templates);
}

// Writes the table as FolderTemplates sees it, so rows without a name are lost from the file.
// Returns whether the file could be saved.
bool TPagesDlg::saveFolderTemplates()
{
    return SaveLinesToFile(AppValuesFile(), FolderTemplateLines(FolderTemplates()));
}

// Reads the rows, lets FillFolderTemplates change the list in place for the current cloud and
// programs folder, and puts them back. The window title changes only when the cloud has a stream
// formula, so an empty one leaves the old title.
void TPagesDlg::FoldersAndLinksSet()
{
    const Tcloud& cloud = m_settings.MyClouds.CurrentCloud();
    TFolderTemplates templates = FolderTemplates();
    FillFolderTemplates(templates, cloud, m_settings.Files.ProgramsFolder);
    SetFolderTemplates(templates);
    if (!cloud.DrivePrnrStreamFormule().isEmpty())
        setWindowTitle(cloud.DrivePrnrStreamFormule());
}

QString TPagesDlg::GetArchiefDir(const QString& prnr) const
{
    // The namespace must be named here: inside the class the member of the same name hides the
    // free function that takes the templates.
    return tavo::GetArchiefDir(FolderTemplates(), prnr);
}

// ---- creating ----

void TPagesDlg::CreateProjectDirs(const QString& project)
{
    // The number is the first word of the project: "2024 Brug" gives "2024", and "P:\Werk\%1" then
    // becomes "P:\Werk\2024". The Index value is resolved with the whole project text instead.
    const QString prnr = FirstWord(project);
    const TFolderTemplates templates = FolderTemplates();
    // Starts a new report; CreateProjectLinks adds to this text, so it has to run after this
    // method.
    ReportText = QStringLiteral("De volgende mappen zijn gemaakt:");
    QStringList failures;
    // Makes one folder and files the outcome under made or failed; an empty error text means
    // success. A location that is not absolute never reaches CreateDirTree, where it would depend
    // on the current directory. Its error ends in "<", so an empty folder shows up as "Error
    // Creating:<", the text CreateProjectFolders looks for.
    auto make = [&](const QString& folder) {
        const QString error = IsAbsoluteLocation(folder)
                                  ? CreateDirTree(folder)
                                  : QStringLiteral("Error Creating:") + folder + QLatin1Char('<');
        if (error.isEmpty())
            ReportText += QStringLiteral("\r\n") + folder;
        else
            failures << error;
        return error.isEmpty();
    };
    make(FolderTemplateValue(templates, QStringLiteral("Index"), project));

    // The grid starts with the title row alone. Each folder adds one row, and the row count before
    // growing is the index of the new row.
    StringGridData grid(5, 1, 0, 1);
    for (int c = 0; c < 5; ++c)
        grid.setCell(c, 0, kArchiveTitles.at(c));
    const QString archief = tavo::GetArchiefDir(templates, prnr);
    // Starts at position 2, like EraseProjectDirs and UpdateProjectArchief. Index has been made by
    // name above; position 1 takes no part in making, archiving or removing folders.
    for (int r = 2; r < templates.size(); ++r) {
        QString folder = templates.at(r).second;
        // A template that stands for a program names no project folder, so it gets neither a
        // folder nor an archive row.
        if (IsProgramTemplate(folder))
            continue;
        folder.replace(QLatin1String("%1"), prnr);
        make(folder);
        const int row = grid.rowCount();
        grid.setRowCount(row + 1);
        grid.setCell(ColName, row, templates.at(r).first);
        grid.setCell(ColWork, row, folder);
        // Without an archive location the cell stays empty, which makes archiveRow refuse the row;
        // joining would have given a path from the root of the drive.
        grid.setCell(ColArchive, row,
                     archief.isEmpty() ? QString() : joinFolder(archief, templates.at(r).first));
    }
    StringGridToTable(grid, *StringGrid1);
    // Failures come after the made folders, under "Niet gemaakt", which is the text
    // CreateProjectFolders tests for.
    if (!failures.isEmpty()) {
        ReportText += QStringLiteral("\r\nNiet gemaakt:\r\n") + failures.join(QStringLiteral("\r\n"));
        ShowMessage(ReportText);
    }
}

// Makes sure the Index folder exists, then puts a link in it for each template. When that folder
// cannot be made no link is tried, but the report is still shown.
void TPagesDlg::CreateProjectLinks(const QString& project)
{
    const TFolderTemplates templates = FolderTemplates();
    setWindowTitle(project);
    const QString index = FolderTemplateValue(templates, QStringLiteral("Index"), project);
    const QString created = IsAbsoluteLocation(index)
                                ? CreateDirTree(index)
                                : QStringLiteral("Error Creating:") + index + QLatin1Char('<');
    if (!created.isEmpty())
        ReportText += QStringLiteral("\r\nCreate Index: ") + created;
    ReportText += QStringLiteral("\r\nDe volgende Links zijn gemaakt:");
    if (created.isEmpty()) {
        // Links start at position 1, one earlier than the folders, and program templates are
        // included: they can be linked to although no folder is made for them.
        for (int r = 1; r < templates.size(); ++r) {
            const QString result =
                CreateLinkFile(templates.at(r).first, templates.at(r).second, index, project);
            // CreateLinkFile reports a failure as a text that begins with its own name, so the
            // prefix is what tells an error from a success.
            if (result.startsWith(QLatin1String("CreateLinkFile(")))
                ReportText += QStringLiteral("\r\nError: ") + result;
            else
                ReportText += QStringLiteral("\r\n") + joinFolder(index, templates.at(r).first);
        }
    }
    showReport();
}

// Experts get a dialog each time; others get one only when the report holds "error" in any case,
// and otherwise a message that goes away by itself.
void TPagesDlg::showReport()
{
    if (m_settings.Switches.ExpertMode || ReportText.contains(QLatin1String("error"), Qt::CaseInsensitive))
        ShowMessage(ReportText);
    else
        ShowTimedMessage(ReportText);
}

void TPagesDlg::CreateUserProjectLink(const QString& project)
{
    const QString target = FolderTemplateValue(FolderTemplates(), QStringLiteral("Index"), project);
    setWindowTitle(target);
    const QString favorites = GetFavoritesFolder();
    if (favorites.isEmpty()) {
        ShowStatus(QStringLiteral("Geen favorietenmap: geen UserProjectlink gemaakt"));
        return;
    }
    // For project "2024 Brug" the link is "\Links\projecten\2024 Brug.lnk" below the favorites
    // folder, pointing to the project's Index folder.
    const QString link =
        favorites + QStringLiteral("\\Links\\projecten\\") + project + QStringLiteral(".lnk");
    if (CreateShellLink(target, link, project, QString()) == 0)
        ShowStatus(QStringLiteral("Saved to: ") + link);
}

// The folders go first because CreateProjectDirs starts ReportText and CreateProjectLinks extends
// and shows it. When no links are wanted the folder report is shown here instead. The user's own
// link comes last and reports in the status line.
void TPagesDlg::ActionDirsCreateExecute()
{
    const QString project = EditPrnr->text().trimmed();
    if (project.isEmpty()) {
        ShowStatus(QStringLiteral("Geen project gekozen"));
        return;
    }
    if (ChkboxCreateDirs->isChecked())
        CreateProjectDirs(project);
    if (ChkBoxCreateProjLinks->isChecked())
        CreateProjectLinks(project);
    else if (ChkboxCreateDirs->isChecked())
        showReport();
    if (ChkBoxCreateUserProjLink->isChecked())
        CreateUserProjectLink(project);
}

// ---- removing ----

QStringList TPagesDlg::RemovalRoots() const
{
    // Collects the folders that FolderRemovalRefusal gets as its roots when a removal is judged,
    // both for the erase button and for Wissen.
    QStringList roots;
    auto add = [&roots](const QString& root) {
        const QString text = root.trimmed();
        // A root still holding "#" or "%" has an unfilled placeholder and names no real folder.
        // The template "P:\Werk\%1" adds "P:\Werk", but "P:\Werk\%1\Tek" would add "P:\Werk\%1"
        // and is left out. Empty, relative and repeated roots are dropped as well.
        if (!text.isEmpty() && !text.contains(QLatin1Char('#')) && !text.contains(QLatin1Char('%')) &&
            IsAbsoluteLocation(text) && !roots.contains(text))
            roots << text;
    };
    const TFolderTemplates templates = FolderTemplates();
    for (int r = 0; r < templates.size(); ++r) {
        if (r != 1 && !IsProgramTemplate(templates.at(r).second))
            add(parentOfTemplate(templates.at(r).second));
    }
    add(EditArchiefLoc->text());
    const TTavoSystem& s = m_settings.ThisSystem.Get();
    for (const QString& root :
         {s.IndexRoot, s.SearchRoot, s.IngekomenRoot, s.WerkRoot, s.HistoryRoot, s.Publroot, s.ScansRoot})
        add(ExpandVariables(root));
    return roots;
}

// Creates the folders of a project without the user pressing the button, and returns whether that
// worked, judged by the text in ReportText.
bool TPagesDlg::CreateProjectFolders(const QString& folder)
{
    // The templates must be filled first: setText below fires the handler that works out the
    // archive location from them.
    FoldersAndLinksSet();
    EditPrnr->setText(folder);
    // ActionDirsCreateExecute makes folders only when this box is ticked. The other two boxes keep
    // their state, so links may be made as well.
    ChkboxCreateDirs->setChecked(true);
    ActionDirsCreateExecute();
    bool made = !ReportText.contains(QStringLiteral("Niet gemaakt"));
    // "Error Creating:<" means that a template came out empty. The project folder is then made
    // directly below the index root, and the result of that attempt becomes the answer.
    if (!made && ReportText.contains(QStringLiteral("Error Creating:<"))) {
        const QString error = CreateDirTree(TPaths(m_settings).GetRootIndex() + folder);
        made = error.isEmpty();
        if (!made)
            ShowMessage(error);
    }
    return made;
}

void TPagesDlg::ActionDirsEraseExecute()
{
    if (ChkboxCreateDirs->isChecked())
        EraseProjectDirs(EditPrnr->text().trimmed());
}

void TPagesDlg::EraseProjectDirs(const QString& project)
{
    if (project.isEmpty())
        return;
    const TFolderTemplates templates = FolderTemplates();
    // The Index folder is item 0; the item numbers are also the numbers that the checklist answers
    // for, so the list must not change after SetItems.
    QStringList items{FolderTemplateValue(templates, QStringLiteral("Index"), project)};
    for (int r = 2; r < templates.size(); ++r) {
        if (!IsProgramTemplate(templates.at(r).second))
            items << QString(templates.at(r).second).replace(QLatin1String("%1"), FirstWord(project));
    }
    TFormChecklist check(this);
    check.SetTitle(QStringLiteral("De volgende mappen verwijderen:"));
    check.SetItems(items, true);
    if (!check.Execute()) {
        ShowTimedMessage(QStringLiteral("Verwijderen van directorys van %1 is gecancelled.").arg(project));
        return;
    }
    const QStringList roots = RemovalRoots();
    QStringList report;
    // Goes from last to first, so that the Index folder is dealt with after the others. Folders
    // that are unticked or do not exist are passed over without a line in the report.
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        const QString folder = items.at(i);
        if (!check.IsChecked(i) || !LocalDirectoryExists(folder))
            continue;
        // The refusal is asked for each folder just before its removal; a refused folder is
        // reported and the others still go on.
        const QString refusal = FolderRemovalRefusal(folder, roots);
        if (!refusal.isEmpty()) {
            report << refusal;
            continue;
        }
        QString line;
        RemoveFolderToTrash(
            folder, [&folder] { return confirmPermanentDelete(folder); }, line);
        report << line;
    }
    ShowMessage(report.isEmpty() ? QStringLiteral("Geen bestaande mappen van %1 gevonden").arg(project)
                                 : report.join(QStringLiteral("\r\n")));
}

// ---- archive ----

void TPagesDlg::UpdateProjectArchief(const QString& prnr)
{
    const TFolderTemplates templates = FolderTemplates();
    StringGridData grid(5, 1, 0, 1);
    for (int c = 0; c < 5; ++c)
        grid.setCell(c, 0, kArchiveTitles.at(c));
    const QString archief = EditArchiefLoc->text().trimmed();
    for (int r = 2; r < templates.size(); ++r) {
        const QString value = templates.at(r).second;
        if (IsProgramTemplate(value))
            continue;
        QString work;
        const QString parent = parentOfTemplate(value);
        if (!prnr.isEmpty() && IsAbsoluteLocation(parent)) {
            // The folder on disk may carry a description after the number, so it is sought by
            // prefix. With "P:\Werk\%1" and number "2024", a folder "2024 Brug" gives
            // "P:\Werk\2024 Brug". Without a match the work cell stays empty and archiveRow
            // refuses the row.
            const QString found = FindSubdirByPrefix(parent, prnr);
            if (!found.isEmpty())
                work = QString(value).replace(QLatin1String("%1"), lastPart(found));
        }
        const int row = grid.rowCount();
        grid.setRowCount(row + 1);
        grid.setCell(ColName, row, templates.at(r).first);
        grid.setCell(ColWork, row, work);
        grid.setCell(ColArchive, row,
                     archief.isEmpty() ? QString() : joinFolder(archief, templates.at(r).first));
    }
    StringGridToTable(grid, *StringGrid1);
}

// Measures the work and archive folder of every row below the titles and writes the sizes next to
// them. A location that is empty, relative or missing gives an empty size, so the text of a folder
// that has since been removed is cleared.
void TPagesDlg::UpdateProjectDirs()
{
    for (int r = 1; r < StringGrid1->rowCount(); ++r) {
        for (const auto& [folderCol, sizeCol] :
             {std::pair{ColWork, ColWorkBytes}, {ColArchive, ColArchiveBytes}}) {
            const QString folder = tableCell(StringGrid1, r, folderCol);
            const QString size = IsAbsoluteLocation(folder) && LocalDirectoryExists(folder)
                                     ? FolderSizeText(FolderSize(folder))
                                     : QString();
            // item() returns null for a cell that was never filled, so the item is made before its
            // text and alignment are set.
            if (!StringGrid1->item(r, sizeCol))
                StringGrid1->setItem(r, sizeCol, new QTableWidgetItem);
            StringGrid1->item(r, sizeCol)->setText(size);
            StringGrid1->item(r, sizeCol)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    StringGridAutoSizeColumns(*StringGrid1, StringGrid1->font());
}

void TPagesDlg::Updatemapgrootte1Click()
{
    // The rows are rebuilt before they are measured, because UpdateProjectArchief replaces the
    // grid's contents, sizes included.
    UpdateProjectArchief(NormalizePrnr(FirstWord(EditPrnr->text())));
    UpdateProjectDirs();
    StringGridFitColumns(*StringGrid1);
}

// Copies one work folder to its archive. *stopped is set only once a copy has run, so a caller
// must initialise it; it tells a stop by the user from a failure, as both return false.
bool TPagesDlg::archiveRow(int row, bool* stopped)
{
    const QString work = tableCell(StringGrid1, row, ColWork);
    const QString archive = tableCell(StringGrid1, row, ColArchive);
    if (work.isEmpty() || archive.isEmpty()) {
        ShowStatus(
            QStringLiteral("%1: geen werkmap of archieflocatie").arg(tableCell(StringGrid1, row, ColName)));
        return false;
    }
    if (!StringGrid1->item(row, ColArchiveBytes))
        StringGrid1->setItem(row, ColArchiveBytes, new QTableWidgetItem);
    // This text stays in the cell after a stop or a failure; both callers rebuild the grid
    // afterwards, which replaces it.
    StringGrid1->item(row, ColArchiveBytes)->setText(QStringLiteral("Archiveren..."));

    QProgressDialog progress(QStringLiteral("Archiveren %1 naar %2").arg(work, archive),
                             QStringLiteral("Stoppen"), 0, 1000, this);
    progress.setObjectName(QStringLiteral("ArchiveProgress"));
    progress.setWindowTitle(QStringLiteral("Archiveren"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    TFolderCopy copy;
    copy.Progress = [&progress](const TFolderCopyProgress& p) {
        // Scales to thousandths, multiplying before dividing because integer division would
        // otherwise give 0: 1500 of 2000 bytes gives 750. A total of 0 counts as finished and
        // avoids a division by zero.
        const int value = p.bytesTotal > 0 ? static_cast<int>(p.bytesDone * 1000 / p.bytesTotal) : 1000;
        // A progress dialog resets itself at its maximum of 1000, so the value stops at 999 and
        // the dialog remains until reset() below.
        progress.setValue(std::min(value, 999));
        // The file name is filled in last, so a percent sign in it is not taken for a placeholder.
        progress.setLabelText(
            QStringLiteral("%1 van %2 bestanden\n%3").arg(p.filesDone).arg(p.filesTotal).arg(p.file));
        // The copy runs in the thread of the interface, so events are handled here; otherwise the
        // window would freeze and a click on Stoppen would go unnoticed.
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    const bool ok = copy.Run(work, archive);
    progress.reset();
    if (stopped)
        *stopped = copy.Cancelled;
    // Tested before ok, so that a stop by the user gives a status line and not the failure
    // message.
    if (copy.Cancelled) {
        ShowStatus(
            QStringLiteral("Archiveren van %1 gestopt na %2 bestanden").arg(work).arg(copy.FilesCopied));
        return false;
    }
    if (!ok) {
        ShowMessage(QStringLiteral("Backup \"%1\" to \"%2\" failed").arg(work, archive) +
                    QStringLiteral("\r\n") + copy.ErrorText);
        return false;
    }
    StringGrid1->item(row, ColArchiveBytes)->setText(FolderSizeText(FolderSize(archive)));
    ShowStatus(QStringLiteral("%1 bestanden gearchiveerd naar %2").arg(copy.FilesCopied).arg(archive));
    return true;
}

void TPagesDlg::Archiveer1Click()
{
    const int row = StringGrid1->currentRow();
    // Row 0 holds the titles, and -1 means that no cell is current.
    if (row < 1)
        return;
    archiveRow(row, nullptr);
    Updatemapgrootte1Click();
}

void TPagesDlg::ArchiveAllClick()
{
    for (int row = 1; row < StringGrid1->rowCount(); ++row) {
        bool stopped = false;
        archiveRow(row, &stopped);
        // Only a stop by the user ends the run; a row that fails or has no folders is reported and
        // the next one is tried.
        if (stopped)
            break;
    }
    Updatemapgrootte1Click();
}

void TPagesDlg::Wissen1Click()
{
    const int row = StringGrid1->currentRow();
    const int col = StringGrid1->currentColumn();
    // Only the two folder columns name folders; a name or a size is no path.
    if (row < 1 || (col != ColWork && col != ColArchive)) {
        ShowStatus(QStringLiteral("Wissen: kies een map in de kolom Werkmaplocatie of Archief locatie"));
        return;
    }
    const QString folder = tableCell(StringGrid1, row, col).trimmed();
    // The refusal comes before the question, so the user is never asked to confirm a removal that
    // will not be carried out.
    const QString refusal = FolderRemovalRefusal(folder, RemovalRoots());
    if (!refusal.isEmpty()) {
        ShowMessage(refusal + QStringLiteral("\r\nEr is niets verwijderd."));
        return;
    }
    if (MessageDlg(folder + QStringLiteral(" wissen ?"), MsgDlgType::mtConfirmation, mbYesNo) != mrYes) {
        ShowMessage(folder + QStringLiteral(" wissen afgebroken"));
        return;
    }
    QString report;
    RemoveFolderToTrash(
        folder, [&folder] { return confirmPermanentDelete(folder); }, report);
    ShowMessage(report);
    // Measures again without rebuilding the rows: the removed folder keeps its path in the grid
    // but loses its size.
    UpdateProjectDirs();
}

// ---- installation check ----

void TPagesDlg::installcheck(QStringList& lines)
{
    const TProgramSettings& g = m_settings;
    const QString program = QCoreApplication::applicationFilePath();
    lines << QStringLiteral("Program:%1").arg(program)
          << QStringLiteral("Tavodrive:%1").arg(ExpandVariables(QStringLiteral("%TAVODRIVE%")))
          << QStringLiteral("Thisuser:%1").arg(m_settings.ThisUser.Get().FilenameIni)
          << QStringLiteral("ThisCompany:%1").arg(m_settings.ThisCompany.Get().CompanyInifilename)
          << QStringLiteral("ThisSystem:%1").arg(m_settings.ThisSystem.Get().FilenameIni)
          << QStringLiteral("Netwtavo:%1").arg(GetNetwTavoIni())
          << QStringLiteral("AppdataRV:%1").arg(ExpandVariables(QStringLiteral("%AppdataRV%\\")))
          << QStringLiteral("RootTemplates:%1").arg(ExpandRootPath(m_settings.ThisSystem.Get().TemplatesRoot))
          << QStringLiteral("RootTemplatesWww:%1")
                 .arg(ExpandRootPath(m_settings.ThisSystem.Get().TemplatesRoot) + QStringLiteral("www\\"))
          << QStringLiteral("RootTempHtml:%1").arg(ExpandRootPath(m_settings.ThisSystem.Get().TempHtmlRoot));
    const QString ixi = AllInOneIxiFile(); // where the settings download puts it
    lines << (LocalFileExists(ixi) ? QStringLiteral("Overwrite by AlliniOne.Ixi:%1").arg(ixi)
                                   : QStringLiteral("No AllInOne.ixi"))
          << QString();
    // Without a configured programs folder the one holding the running program is checked.
    QString programFolder =
        g.Files.ProgramsFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g.Files.ProgramsFolder;
    InstallCheckGroups(lines, programFolder, ExpandRootPath(m_settings.ThisSystem.Get().AppsRoot),
                       ExpandRootPath(m_settings.ThisSystem.Get().TemplatesRoot), g.Documents.ModelFiles);
}

void TPagesDlg::BtnInstallCheckClick()
{
    QStringList lines;
    installcheck(lines);
    // Adds to the memo, so the results of earlier checks stay above the new ones.
    Memo1->appendPlainText(lines.join(QLatin1Char('\n')));
    PageControl1->setCurrentWidget(Results);
}

// ---- exports to the desktop (passwords left out of every plain file) ----

namespace {

// The desktop folder + name; "" (with a message) when there is none.
QString desktopFile(const QString& name)
{
    // The callers take an empty result as a sign to stop, since the user has already been told
    // why.
    try {
        return PathJoin(GetDesktopFolder(), name);
    } catch (const ESpecialFolderError& e) {
        ShowMessage(e.message());
        return {};
    }
}

// Starts the exported file from a template file where one exists, lets
// `write` add the user's values, and strips every password key before the
// file is written: plain-text exports never carry passwords.
bool exportIni(const QString& seed, const QString& target, const std::function<void(TMemIniFile&)>& write)
{
    // The copy replaces an earlier export, so old values in the target do not survive. Without a
    // seed the target is opened as it stands.
    if (!seed.isEmpty() && LocalFileExists(seed))
        CopyFileOverwrite(seed, target);
    try {
        auto ini = openSettingsIni(target);
        write(*ini);
        // Has to come after write and before saving, so that it covers both the keys from the seed
        // and those just written.
        RemovePasswordKeys(*ini);
        saveSettingsIni(*ini);
    } catch (const IniFileError& e) {
        ShowMessage(e.message());
        return false;
    }
    return true;
}

} // namespace

void TPagesDlg::BtnSaveIniUserClick()
{
    const QString file = desktopFile(QStringLiteral("ThisTavoUser.ini"));
    if (file.isEmpty())
        return;
    // No seed is given here: the values of the user settings are written straight into the target.
    if (exportIni(QString(), file,
                  [this](TMemIniFile& ini) { m_settings.ThisUser.Get().IniWriteVars(&ini); }))
        ShowStatus(QStringLiteral("Saved to: %1").arg(file));
}

void TPagesDlg::BtnSaveIniCompanyClick()
{
    const QString file = desktopFile(QStringLiteral("ThisTavoCompany.ini"));
    if (file.isEmpty())
        return;
    // The company's own ini file is the seed when it is known, else the general company data file.
    const QString seed = m_settings.ThisCompany.Get().CompanyInifilename.isEmpty()
                             ? m_settings.Files.ThisCompanyDataPath
                             : m_settings.ThisCompany.Get().CompanyInifilename;
    if (exportIni(seed, file, [this](TMemIniFile& ini) {
            // The section copied from the seed is emptied first, so that keys which the company no
            // longer writes do not linger in the export.
            ini.EraseSection(QStringLiteral("Company"));
            m_settings.ThisCompany.Get().IniWriteVars(&ini);
        }))
        ShowStatus(QStringLiteral("Saved to: %1").arg(file));
}

void TPagesDlg::BtnSaveIniSystemClick()
{
    const QString file = desktopFile(QStringLiteral("ThisTavoSystem.ini"));
    if (file.isEmpty())
        return;
    // The network ini is the seed, so settings in it that IniWriteVars does not touch are exported
    // as well, apart from the password keys.
    if (exportIni(GetNetwTavoIni(), file,
                  [this](TMemIniFile& ini) { m_settings.ThisSystem.Get().IniWriteVars(&ini); }))
        ShowStatus(QStringLiteral("Saved to: %1").arg(file));
}

void TPagesDlg::BtnSaveIniAllInOneClick()
{
    const QString ini = desktopFile(QStringLiteral("AllInOne.ini"));
    if (ini.isEmpty())
        return;
    if (LocalFileExists(ini) && MessageDlg(ini + QStringLiteral(" overschrijven ?"),
                                           MsgDlgType::mtConfirmation, mbYesNoCancel) == mrYes) {
        exportIni(GetNetwTavoIni(), ini, [this](TMemIniFile& file) {
            file.EraseSection(QStringLiteral("Company"));
            m_settings.ThisUser.Get().IniWriteVars(&file);
            m_settings.ThisCompany.Get().IniWriteVars(&file);
            m_settings.ThisSystem.Get().IniWriteVars(&file);
        });
    }
    // The enciphered package is how settings are provisioned: it keeps the
    // passwords.
    const QString ixi = desktopFile(QStringLiteral("AllInOne.ixi"));
    QString error;
    if (!m_settings.ThisUser.Get().IniEncryptedWrite(ixi, &error)) {
        ShowMessage(error);
        return;
    }
    ShowStatus(QStringLiteral("Saved to: %1").arg(ixi));
}

} // namespace tavo
