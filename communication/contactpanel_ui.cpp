/*
 * Builds the contact side panel and carries out its commands: a search box over a grid, a context
 * menu and two mail buttons, all working on one shared query, m_query. Typing sets a filter on
 * that query, while the project check box closes it, reopens it with other SQL and then applies
 * the search text again. Most commands copy the current or marked rows into TTavoContact values
 * and turn those into an address, a page, a mail or a letter. Web addresses and local pages leave
 * as signals; mail, files and skype calls go through m_desktop. AddMainGridCommands offers some of
 * the same commands on the main grid, so their helpers take the dataset as a parameter.
 */
#include "communication/contactpanel_ui.h"

#include "communication/formsms_ui.h"
#include "communication/mail.h"
#include "communication/sms.h"
#include "foundation/tcrypt.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"

#include "communication/formqr_ui.h"
#include "communication/vcardtext.h"
#include "database/contactstream.h"
#include "database/datamoduletavo.h"
#include "database/fieldsearch_ui.h"
#include "database/maingrid_ui.h"
#include "database/projectvars.h"
#include "foundation/dates.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/lists.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/loadsettings.h"
#include "settings/pathgetters.h"
#include "settings/settingsfiles.h"
#include "settings/settingsobjects.h"
#include "settings/tavocontact.h"
#include "settings/webtemplates.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavo {

namespace {

const char kNoContact[] = "Geen contact geselecteerd";

} // namespace

// The way out for Stuurmail. It shows the text in error only when the result is false, and copes
// with an empty one.
bool ContactDesktop::SendMail(const TMailRequest& mail, QString* error)
{
    return SendTavoMail(mail, error);
}

void ContactDesktop::OpenFile(const QString& file)
{
    ShellOpen(file);
}

// The result is false when the platform could not open the address; ActionContactsSkypeExecute
// then tells the user that no program took the call.
bool ContactDesktop::OpenAddress(const QString& address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

// Members are initialised in the order the class declares them, not in the order of this list.
// m_parts has to be declared before m_user, because m_user is built from m_parts.user. The look-up
// hosts are read once here, so a change in the network settings shows up only in a new panel.
TContactPanel::TContactPanel(TContactPanelParts parts, QWidget* parent)
    : QWidget(parent), m_query(parts.query), m_parts(std::move(parts)), m_user(m_parts.user),
      m_hosts(TContactServiceHosts::FromNetworkSettings())
{
    setObjectName(QStringLiteral("ContactPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* Panel4 = m_panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* top = new QHBoxLayout(Panel4);
    top->setContentsMargins(0, 0, 0, 0);
    Editznaam1 = new QLineEdit(Panel4);
    Editznaam1->setObjectName(QStringLiteral("Editznaam1"));
    Editznaam1->setPlaceholderText(QStringLiteral("<Zoekterm>"));
    Editznaam1->setToolTip(QStringLiteral("zoek op naam van organisatie/persoon"));
    Editznaam1->setClearButtonEnabled(true);
    top->addWidget(Editznaam1, 1);
    CheckBoxContact = new QCheckBox(QStringLiteral("Project"), Panel4);
    CheckBoxContact->setObjectName(QStringLiteral("CheckBoxContact"));
    CheckBoxContact->setChecked(true);
    CheckBoxContact->setToolTip(QStringLiteral("Alleen zoeken in gekozen project"));
    CheckBoxContact->setStatusTip(QStringLiteral("Uitvinken om in alle projecten te zoeken"));
    top->addWidget(CheckBoxContact);
    layout->addWidget(Panel4);

    DBGridContacts = new TDBGrid(this);
    DBGridContacts->setObjectName(QStringLiteral("DBGridContacts"));
    // The grid shows the query itself, so moving or filtering m_query in any method moves or
    // filters what the user sees. Methods that walk over several rows therefore switch the
    // controls off first.
    DBGridContacts->SetDataSet(&m_query);
    TColumn naam1, naam2;
    naam1.FieldName = QStringLiteral("naam1");
    naam1.Title = QStringLiteral("Organisatie");
    naam1.Width = 120;
    naam1.ReadOnly = true;
    naam2.FieldName = QStringLiteral("naam2");
    naam2.Title = QStringLiteral("Contact");
    naam2.Width = 100;
    naam2.ReadOnly = true;
    DBGridContacts->SetColumns({naam1, naam2});
    DBGridContacts->setAlternatingRowColors(true);
    // Cells never open an editor, because a double click is taken to start the contact manager on
    // the row.
    DBGridContacts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridContacts->setToolTip(QStringLiteral("DubbelClick voor aanpassen"));
    // Qt emits customContextMenuRequested only under this policy; without it the handler that pops
    // up PopupMenuMsg would not run.
    DBGridContacts->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DBGridContacts, 1);

    PopupMenuMsg = new QMenu(this);
    PopupMenuMsg->setObjectName(QStringLiteral("PopupMenuMsg"));
    addAction(PopupMenuMsg, "ActionNewBrief", QStringLiteral("Nieuwe Brief"),
              &TContactPanel::ActionNewBriefExecute)
        ->setToolTip(QStringLiteral("Nieuwe brief aan dit contact; het adres staat in het klembord"));
    addAction(PopupMenuMsg, "ActionContactsSendmail", QStringLiteral("Stuur mail"),
              &TContactPanel::stuurmailAction);
    // Kept in a variable because the "Mail" button below borrows its tool tip and triggers it, so
    // menu and button run the same slot.
    QAction* publishAndMail =
        addAction(PopupMenuMsg, "ActionContactsPublishAndMail", QStringLiteral("Publiceer en mail link"),
                  &TContactPanel::PublishAndMail);
    publishAndMail->setToolTip(
        QStringLiteral("De links naar de geselecteerde documenten publiceren en mailen aan de "
                       "geselecteerde contacten"));
    addAction(PopupMenuMsg, "ActionContactsChatTeams", QStringLiteral("Chat (Teams)"),
              &TContactPanel::ActionContactsChatTeamsExecute);
    addAction(PopupMenuMsg, "ContactSmsSend", QStringLiteral("&Sms"), &TContactPanel::ContactSmsSendClick)
        ->setToolTip(QStringLiteral("Stuur SMS aan 1 contact"));
    addAction(PopupMenuMsg, "ActionContactsNewAction", QStringLiteral("Actie nemen"),
              &TContactPanel::ActionContactsNewActionExecute);
    addAction(PopupMenuMsg, "ActionContactsShowCorrespondentie", QStringLiteral("Correspondentie"),
              &TContactPanel::showCorrespondence);
    PopupMenuMsg->addSeparator();
    addAction(PopupMenuMsg, "ContactLocationFind", QStringLiteral("&Locatie"),
              &TContactPanel::ActionLocationFindExecute);
    addAction(PopupMenuMsg, "ActionContactsRoute", QStringLiteral("Route"),
              &TContactPanel::ActionContactsRouteExecute);
    addAction(PopupMenuMsg, "ActionContactsKvK", QStringLiteral("&KvK"),
              &TContactPanel::ActionContactsKvKExecute);
    addAction(PopupMenuMsg, "ActionGoogleSearch", QStringLiteral("Zoek op Google"),
              &TContactPanel::ActionGoogleSearchExecute);
    addAction(PopupMenuMsg, "ActionContactsQRcode", QStringLiteral("QR-code"),
              &TContactPanel::ActionContactsQRcodeExecute)
        ->setToolTip(QStringLiteral("QRcode tonen van dit contact"));
    addAction(PopupMenuMsg, "ActionGotoWebsite", QStringLiteral("Website"),
              &TContactPanel::ActionGotoWebsiteExecute);
    addAction(PopupMenuMsg, "ActionContactsLinkedIn", QStringLiteral("LinkedIn"),
              &TContactPanel::ActionContactsLinkedInExecute);
    addAction(PopupMenuMsg, "ActionContactsSkype", QStringLiteral("Skype"),
              &TContactPanel::ActionContactsSkypeExecute);
    addAction(PopupMenuMsg, "ActionContactsTwitter", QStringLiteral("Twitter"),
              &TContactPanel::ActionContactsTwitterExecute);
    PopupMenuMsg->addSeparator();
    QMenu* sub = PopupMenuMsg->addMenu(QStringLiteral("Contact..."));
    sub->setObjectName(QStringLiteral("MenuContact"));
    addAction(sub, "ActionContactEdit", QStringLiteral("Contact aanpassen"), &TContactPanel::TavoContactEdit);
    addAction(sub, "ActionContactAdd", QStringLiteral("Aan project toevoegen"),
              &TContactPanel::ActionContactAddExecute);
    addAction(sub, "ActionContactRemove", QStringLiteral("Uit project verwijderen"),
              &TContactPanel::ActionContactRemoveExecute);
    addAction(sub, "ActionContactLabel", QStringLiteral("Adreslabel"),
              &TContactPanel::ActionContactLabelExecute);
    addAction(sub, "ActionContactExport", QStringLiteral("Contact Export"),
              &TContactPanel::ActionContactExportExecute);
    addAction(sub, "ActionContactsHtmlPreview", QStringLiteral("Contacten webpreview"),
              &TContactPanel::ActionContactsHtmlPreviewExecute);
    addAction(sub, "ActionContactImageMap", QStringLiteral("ContactImageMap"),
              &TContactPanel::ActionContactImageMapExecute);
    PopupMenuMsg->addSeparator();
    QAction* refresh = PopupMenuMsg->addAction(QStringLiteral("Contactenlijst  verversen"));
    refresh->setObjectName(QStringLiteral("ActionContactsRefresh"));
    // Refreshing is the same work as clicking the check box: the query is closed, opened again and
    // filtered by the text that is still in the search box.
    connect(refresh, &QAction::triggered, this, [this] { CheckBoxContactClick(); });
    addAction(PopupMenuMsg, "ActionContactsGetDrimbleData", QStringLiteral("Vastgoed"),
              &TContactPanel::ActionContactsGetDrimbleDataExecute)
        ->setToolTip(QStringLiteral("Vastgoedgegevens van het adres van dit contact"));

    // The mail buttons under the grid.
    auto* buttons = new QHBoxLayout;
    // "Mail" publishes the selected documents and mails their links;
    // "Bijlagen" mails the documents themselves.
    auto* BitBtnMail = new QPushButton(QStringLiteral("Mail"), this);
    BitBtnMail->setObjectName(QStringLiteral("BitBtnMail"));
    BitBtnMail->setToolTip(publishAndMail->toolTip());
    connect(BitBtnMail, &QPushButton::clicked, publishAndMail, &QAction::trigger);
    // This action is not put in the menu; the "Bijlagen" button triggers it. The panel is its
    // parent and deletes it.
    auto* mailAttachments = new QAction(QStringLiteral("Mailen met bijlagen"), this);
    mailAttachments->setObjectName(QStringLiteral("ActionContactsMailAttachments"));
    connect(mailAttachments, &QAction::triggered, this, [this] { ActionContactsMailAttachmentsExecute(); });
    auto* BitBtnMailAttachments = new QPushButton(QStringLiteral("Bijlagen"), this);
    BitBtnMailAttachments->setObjectName(QStringLiteral("BitBtnMailAttachments"));
    BitBtnMailAttachments->setToolTip(QStringLiteral("Mailen met de geselecteerde documenten als bijlagen"));
    connect(BitBtnMailAttachments, &QPushButton::clicked, mailAttachments, &QAction::trigger);
    buttons->addWidget(BitBtnMail);
    buttons->addWidget(BitBtnMailAttachments);
    layout->addLayout(buttons);

    // The grid's title: a click sorts (again: the other way), a double
    // click fits the columns; a resize fills the last column.
    QHeaderView* header = DBGridContacts->horizontalHeader();
    header->setSectionsClickable(true);
    // The sort direction is read from the query's index text, "field:A" or "field:D". With
    // "naam1:D" in force a click on naam1 gives Up, with "naam1:A" it gives Down. For a column
    // that is not the sorted one neither test matches, and the marker kept from the previous click
    // is passed on. A column past the end gives an empty field name.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        auto marker = SortMarker(m_sortMarker);
        // The same column again sorts the other way.
        const QString field =
            column < DBGridContacts->ColumnCount() ? DBGridContacts->Column(column).FieldName : QString();
        const QString now = m_query.IndexFieldNames();
        if (now.compare(field + QStringLiteral(":D"), Qt::CaseInsensitive) == 0)
            marker = SortMarker::Up;
        else if (now.compare(field + QStringLiteral(":A"), Qt::CaseInsensitive) == 0)
            marker = SortMarker::Down;
        DBGridTitleSortToggle(DBGridContacts, column, QApplication::keyboardModifiers() & Qt::ControlModifier,
                              marker);
        m_sortMarker = int(marker);
    });
    connect(header, &QHeaderView::sectionDoubleClicked, this,
            [this] { SetDBGridColumnWidths(DBGridContacts); });
    // Filling the last column resizes a section, which emits this signal again; m_filling stops
    // that second round from starting another fill. A resize of the last column itself is ignored,
    // so with the two columns set above only column 0 starts a fill.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int) {
        if (column < DBGridContacts->ColumnCount() - 1 && !m_filling) {
            m_filling = true;
            DBGridFillLastColumn(DBGridContacts);
            m_filling = false;
        }
    });
    Editznaam1->installEventFilter(this);

    // textChanged also fires when code sets the text, not only when the user types.
    // Editznaam1DblClick has to block the signal for that reason.
    connect(Editznaam1, &QLineEdit::textChanged, this, [this] { Editznaam1Change(); });
    // clicked comes from a user's click and not from setChecked, so code that sets the box must
    // call CheckBoxContactClick itself to get the matching rows.
    connect(CheckBoxContact, &QCheckBox::clicked, this, [this] { CheckBoxContactClick(); });
    // A double click delivers clicked for its first click too, so the status line and
    // contactChosen are updated before TavoContactEdit runs.
    connect(DBGridContacts, &QAbstractItemView::clicked, this, [this] { DBGridContactsCellClick(); });
    connect(DBGridContacts, &QAbstractItemView::doubleClicked, this, [this] { TavoContactEdit(); });
    // editingFinished comes on Enter as well as on loss of focus. After Enter the focus is still
    // in the search box, inside Panel4, and nothing happens; moving to the check box is ignored in
    // the same way. Focus on the grid, or on no widget at all, counts as leaving.
    connect(Editznaam1, &QLineEdit::editingFinished, this, [this] {
        // Leaving the search panel (the focus elsewhere than in the panel).
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !m_panel4->isAncestorOf(focus))
            Panel4Exit();
    });
    // A scroll area reports this position in the coordinates of its viewport, so it is mapped
    // through the viewport; mapping through the grid would shift the menu by the height of the
    // header.
    connect(DBGridContacts, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuMsg->popup(DBGridContacts->viewport()->mapToGlobal(pos)); });
}

TContactPanel::~TContactPanel() = default;

// Sends to the current row only, whatever rows are marked. A contact without a mobile number is
// reported by name and the form stays closed.
void TContactPanel::ContactSmsSendClick()
{
    if (!m_query.Active() || m_query.IsEmpty())
        return;
    const auto text = [this](const char* name) { return m_query.FieldText(QString::fromLatin1(name)); };
    const QString mobile = text("mobiel");
    if (mobile.trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("Mobiel nummer van \"") + text("voorspan") + text("naam1") + text("naam2") +
                       QStringLiteral("\" onbekend"),
                   MsgDlgType::mtConfirmation, mbOK);
        return;
    }
    // Called for its effect: it makes sure m_sms exists before the lines below use it. The account
    // is set on every call, so a changed user setting reaches a form that was made earlier, and
    // the password is decrypted only at this point.
    SmsForm();
    const TTavoUser& user = m_user.Get();
    m_sms->SetAccount(user.MySmsUser, TCrypt::decrypt(user.MySmsPassword));
    m_sms->EditFrom->setText(user.MySmsFrom);
    m_sms->EditTo->setText(SmsRecipients(mobile));
    m_sms->show();
}

// Creates the form on first use and returns the same one afterwards. The top-level window is its
// parent and deletes it, so nothing here may delete it.
TFormSms* TContactPanel::SmsForm()
{
    if (!m_sms)
        m_sms = new TFormSms(window());
    return m_sms;
}

// Every action made here runs a panel method without arguments; the checked flag of triggered is
// dropped by the lambda. The object name is the action's fixed identity, apart from its caption.
// This overload hides the addAction methods of QWidget inside the class, which is why other calls
// name their menu or window explicitly.
QAction* TContactPanel::addAction(QMenu* menu, const char* name, const QString& caption,
                                  void (TContactPanel::*slot)())
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return action;
}

// ---- the search ----

bool TContactPanel::ContactOnlyThisProject() const
{
    return CheckBoxContact->isChecked();
}

// Turns the search text into a filter and switches it on, or off for an empty text. Text with LIKE
// wildcards is also kept in m_literal for FilterRecord. With "50%" the filter alone would let
// through every row holding "50"; the literal check keeps only those holding "50%".
void TContactPanel::Editznaam1Change()
{
    const QString text = Editznaam1->text();
    const QString filter = ContactSearchFilter(text);
    LogLine(QStringLiteral("Contact filter:") + filter);
    // Set before the filter is switched on, so that a row tested from then on is compared with the
    // new text and not with the previous one.
    m_literal = ContactSearchNeedsLiteralCheck(text) ? text : QString();
    // An empty search says nothing: the status line keeps the stream's report.
    if (!filter.isEmpty())
        userinfo(filter);
    // Contacts are found ignoring letter case.
    m_query.SetFilterOptions(m_query.GetFilterOptions() | foCaseInsensitive);
    // A refused filter leaves the list unfiltered. m_literal has to be cleared as well, or
    // FilterRecord would go on rejecting rows for a search that is not in force.
    if (!m_query.SetFilter(filter)) {
        LogLine(QStringLiteral("!!Filter onjuist:") + filter);
        ShowTimedMessage(QStringLiteral("Filter onjuist:") + filter);
        m_literal.clear();
        m_query.SetFiltered(false);
        return;
    }
    // An empty text has an empty filter, so this line is also what brings all rows back after the
    // search box is cleared.
    m_query.SetFiltered(!filter.isEmpty());
}

// The second test of a row, next to the query's own filter. With m_literal empty every row passes,
// which is the case for any text without wildcards.
bool TContactPanel::FilterRecord(Dataset& dataset) const
{
    return m_literal.isEmpty() || ContactRowHoldsText(dataset, m_literal);
}

// Reopens the query for the current project or, with the box unchecked, for an empty project
// number, which stands for all projects. Bookmarks and marked rows taken before this call belong
// to the closed result.
void TContactPanel::CheckBoxContactClick()
{
    m_query.Close();
    const QString prnr = ContactOnlyThisProject() ? m_parts.project.Prnr() : QString();
    const TProjectContactsQuery contacts =
        ProjectContactsQuery(prnr, ProjectVars().init, m_parts.company.Get(), DatabaseGlobals().SqlDialect);
    m_query.SetSQL(contacts.sql);
    // The two forms of the query may use different parameters, so the old ones are dropped before
    // the new ones are set.
    m_query.ClearParams();
    for (auto it = contacts.params.cbegin(); it != contacts.params.cend(); ++it)
        m_query.SetParam(it.key(), it.value());
    // The query opens without the old filter; Editznaam1Change at the end puts the search text
    // back on the new rows. When opening fails that step is skipped and the query stays closed, so
    // hasCurrentRow turns the commands away.
    m_query.SetFiltered(false);
    if (!m_query.Open()) {
        ShowMessage(QStringLiteral("Sorry: could not open Tavoquery:") + m_query.SQL() +
                    QStringLiteral("\r\n") + m_query.LastError());
        return;
    }
    Editznaam1Change();
}

// ---- the grid ----

bool TContactPanel::hasCurrentRow() const
{
    // A record number of zero or less means there is no row to act on, as in an empty or fully
    // filtered list. Active is tested first, so the record number is not asked of a closed query.
    return m_query.Active() && m_query.RecNo() > 0;
}

TTavoContact TContactPanel::current() const
{
    // Without a current row this returns a default contact instead of failing.
    // ActionGotoWebsiteExecute relies on it: the empty www leads to its "unknown" message.
    TTavoContact c;
    if (hasCurrentRow())
        c.DBRead(m_query);
    return c;
}

// Tells whether the chosen cell names a contact, that is, lies in naam1 or naam2. Before any
// column is chosen the answer is whether there is a row. With a name column chosen it says nothing
// about the row, which is why StuurBrief and the address label also ask hasCurrentRow.
bool TContactPanel::nameColumnSelected() const
{
    const int column = DBGridContacts->SelectedIndex();
    const Field* f = column >= 0 ? DBGridContacts->ColumnField(column) : nullptr;
    if (!f)
        return hasCurrentRow(); // no column chosen yet: the row counts
    const QString name = f->FieldName().toLower();
    return name == QLatin1String("naam1") || name == QLatin1String("naam2");
}

void TContactPanel::DBGridContactsCellClick()
{
    if (!hasCurrentRow())
        return;
    userinfo(ContactStatusText(current()));
    // Alt with the click opens the contact's website as well; contactChosen is emitted in both
    // cases.
    if (QApplication::keyboardModifiers() & Qt::AltModifier)
        ActionGotoWebsiteExecute();
    emit contactChosen(m_query.FieldText(QStringLiteral("naam1")));
}

// Leaves the window's position and size in the contact manager's settings file. A settings file
// that cannot be used is only logged, so that TavoContactEdit still goes on to start the program.
void TContactPanel::WriteHandOver(const QString& iniFile, const QRect& rect)
{
    try {
        auto ini = openSettingsIni(iniFile);
        const QString section = QStringLiteral("tavocontact");
        ini->WriteInteger(section, QStringLiteral("Left"), rect.left());
        ini->WriteInteger(section, QStringLiteral("Top"), rect.top());
        ini->WriteInteger(section, QStringLiteral("Width"), rect.width());
        ini->WriteInteger(section, QStringLiteral("Height"), rect.height());
        saveSettingsIni(*ini);
    } catch (const IniFileError& e) {
        LogLine(e.message());
    }
}

void TContactPanel::TavoContactEdit()
{
    if (!hasCurrentRow())
        return;
    const TPaths paths(m_parts.settings, m_parts.project);
    const QString program = ContactManagerProgram(paths);
    // When no program file was found, the status line shows the name from the settings, so the
    // user can see which file was expected.
    userinfo(QStringLiteral("Starting:") + (program.isEmpty() ? paths.GetContactManagerExe() : program) +
             QLatin1Char('<'));
    // The position has to be written before the program starts, since the program can only pick it
    // up from the file once it is running.
    WriteHandOver(ResolveUserIni(QStringLiteral("tavo"), QStringLiteral("tavocontact")),
                  m_parts.window.HandOverRect());
    const TTavoContact c = current();
    const QStringList arguments =
        ContactManagerArguments(m_parts.project.Prnr(), c.projekt, c.idx, ContactOnlyThisProject());
    StartContactManager(program, arguments, [this](const QString& text) { userinfo(text); });
}

// ---- project links ----

void TContactPanel::ActionContactAddExecute()
{
    // Links all marked rows to the project, or the current row when none is marked. The rows are
    // bookmarks, which still find their record after the cursor has moved; a row that cannot be
    // found again is skipped.
    QList<QByteArray> rows = DBGridContacts->SelectedRows();
    if (rows.isEmpty() && hasCurrentRow())
        rows << m_query.GetBookmark();
    if (rows.isEmpty()) {
        ShowTimedMessage(QString::fromUtf8(kNoContact));
        return;
    }
    const QString prnr = m_parts.project.Prnr();
    // The user's own position, taken before the loop moves the cursor. The loop has no early
    // return, so the cursor is put back and the controls are switched on again in every case.
    const QByteArray here = m_query.GetBookmark();
    m_query.DisableControls();
    for (const QByteArray& row : rows) {
        if (!m_query.GotoBookmark(row))
            continue;
        Field* projekt = m_query.FieldByName(QStringLiteral("projekt"));
        const QString linked = ProjektWithNumber(projekt->AsString(), prnr);
        // A row that already holds the number is not edited or posted: ",1234" linked to "1234"
        // comes back unchanged. A failed Post is cancelled, so the dataset is not left in edit
        // mode when the loop moves to the next row.
        if (linked != projekt->AsString() && m_query.Edit()) {
            projekt->SetAsString(linked);
            if (!m_query.Post()) {
                ShowMessage(m_query.LastError());
                m_query.Cancel();
            }
        }
        userinfo(m_query.FieldByName(QStringLiteral("naam1"))->AsString() + QLatin1Char(',') +
                 m_query.FieldByName(QStringLiteral("naam2"))->AsString() + QStringLiteral(" toegevoegd..."));
    }
    m_query.GotoBookmark(here);
    m_query.EnableControls();
    researchContactsStream();
}

void TContactPanel::ActionContactRemoveExecute()
{
    // Unlinks the current row only; unlike linking, it does not look at the marked rows.
    if (!hasCurrentRow()) {
        ShowTimedMessage(QString::fromUtf8(kNoContact));
        return;
    }
    const QString prnr = m_parts.project.Prnr();
    Field* projekt = m_query.FieldByName(QStringLiteral("projekt"));
    // Built before the record is changed and the stream refreshed, so the message names the
    // contact that was handled even if another row is current afterwards.
    const QString status = m_query.FieldByName(QStringLiteral("naam1"))->AsString() + QLatin1Char(',') +
                           m_query.FieldByName(QStringLiteral("naam2"))->AsString() +
                           QStringLiteral(" verwijderd...");
    const QString unlinked = ProjektWithoutNumber(projekt->AsString(), prnr);
    if (unlinked != projekt->AsString() && m_query.Edit()) {
        projekt->SetAsString(unlinked);
        if (!m_query.Post()) {
            ShowMessage(m_query.LastError());
            m_query.Cancel();
        }
        researchContactsStream();
    }
    userinfo(status);
}

void TContactPanel::researchContactsStream()
{
    // The main window needs a refresh only while it shows contacts; with any other stream on
    // screen a changed link alters nothing there.
    const QString stream = m_parts.window.StreamLabel();
    if (stream == QLatin1String("Contacten"))
        emit streamResearchRequested(stream);
}

// ---- look-ups ----

void TContactPanel::browse(const QString& url)
{
    LogLine(QStringLiteral("Contact url:") + url);
    emit urlRequested(url);
}

void TContactPanel::browseLocal(const QString& file)
{
    emit localPageRequested(file);
}

void TContactPanel::ActionGotoWebsiteExecute()
{
    const TTavoContact c = current();
    if (c.www.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Website unknown: browse cancelled"));
        return;
    }
    // An address that ContactWebsiteUrl turns down comes back empty and is reported with the text
    // as stored, so the user can see what to correct in the contact.
    const QString url = ContactWebsiteUrl(c.www);
    if (url.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Website ongeldig: ") + c.www);
        return;
    }
    browse(url);
}

void TContactPanel::ActionContactsRouteExecute()
{
    if (!nameColumnSelected()) {
        userinfo(QStringLiteral("Contact not selected"));
        return;
    }
    browse(ContactRouteUrl(m_hosts, m_user.Get().MyGoogleLocation, current()));
}

void TContactPanel::ActionLocationFindExecute()
{
    if (nameColumnSelected())
        browse(ContactLocationUrl(m_hosts, current()));
}

void TContactPanel::ActionContactsKvKExecute()
{
    if (hasCurrentRow())
        browse(ContactTradeRegisterUrl(m_hosts, current()));
}

void TContactPanel::ActionGoogleSearchExecute()
{
    if (hasCurrentRow())
        browse(ContactSearchEngineUrl(m_hosts, current()));
}

void TContactPanel::ActionContactsLinkedInExecute()
{
    if (!hasCurrentRow())
        return;
    const TTavoContact c = current();
    // Searches for the person in naam2 and falls back to naam1 when that field is empty. The
    // Twitter search and the new action choose the name in the same way.
    browse(LinkedInSearchUrl(c.voornaam, LastNameWithoutPrefix(c.naam2.isEmpty() ? c.naam1 : c.naam2)));
}

void TContactPanel::ActionContactsTwitterExecute()
{
    if (!hasCurrentRow())
        return;
    const TTavoContact c = current();
    browse(TwitterSearchUrl(c.voornaam, LastNameWithoutPrefix(c.naam2.isEmpty() ? c.naam1 : c.naam2)));
}

// Copies the marked contacts, or the current one when none is marked, so callers work on values
// and need not touch the cursor. The cursor is moved along the bookmarks with the controls off and
// then put back. The list is empty when there is no row at all.
QList<TTavoContact> TContactPanel::selectedContacts()
{
    QList<QByteArray> rows = DBGridContacts->SelectedRows();
    if (rows.isEmpty() && hasCurrentRow())
        rows << m_query.GetBookmark();
    QList<TTavoContact> contacts;
    const QByteArray here = m_query.GetBookmark();
    m_query.DisableControls();
    for (const QByteArray& row : rows)
        if (m_query.GotoBookmark(row))
            contacts << current();
    m_query.GotoBookmark(here);
    m_query.EnableControls();
    return contacts;
}

bool TContactPanel::ContactsSelected() const
{
    // Counts marked rows only. selectedContacts goes further and falls back to the current row, so
    // false here does not mean that it would return nothing.
    return DBGridContacts && !DBGridContacts->SelectedRows().isEmpty();
}

// Returns the addresses of the selected contacts. Each contact without one is reported in its own
// message and left out, so the list can be shorter than the selection, or empty.
QStringList TContactPanel::selectedEmails()
{
    QStringList emails;
    for (const TTavoContact& c : selectedContacts()) {
        if (!c.email.isEmpty())
            emails << c.email;
        else
            MessageDlg(QStringLiteral("E-mail adres van \"") + c.voorspan + c.naam1 + c.naam2 +
                           QStringLiteral("\" onbekend"),
                       MsgDlgType::mtConfirmation, mbOK);
    }
    return emails;
}

void TContactPanel::ActionContactsChatTeamsExecute()
{
    const QString url = ContactTeamsUrl(m_hosts, selectedEmails());
    // The address is empty when nothing is selected, but also when none of the selected contacts
    // has an e-mail address.
    if (url.isEmpty())
        ShowTimedMessage(QStringLiteral("Selecteer minstens één contact"));
    else
        browse(url);
}

void TContactPanel::ActionContactsMailAttachmentsExecute()
{
    QStringList files;
    if (!m_parts.window.SelectedDocumentFiles(files)) {
        ShowTimedMessage(QStringLiteral("Selecteer eerst documenten om als bijlage mee te sturen"));
        return;
    }
    // Marks the current row, so the user sees which contact the mail goes to; Stuurmail takes its
    // recipients from the same selection.
    if (DBGridContacts->SelectedCount() == 0 && hasCurrentRow())
        DBGridContacts->SetCurrentRowSelected(true);
    // The file list on the clipboard, to paste into any mail program.
    auto* data = new QMimeData;
    // The clipboard gets the files twice: as URLs, which a mail program can paste as attachments,
    // and as plain names for a text field. setMimeData takes ownership of data, so it must not be
    // deleted here. The clipboard stays filled when the user answers No.
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(LocalPath(f));
    data->setUrls(urls);
    data->setText(files.join(QLatin1Char('\n')));
    QApplication::clipboard()->setMimeData(data);
    if (MessageDlg(
            QStringLiteral("Bestandsnamen zijn gekopieerd,\r en kunnen bij het invoegen bijlagen \rin uw "
                           "mailprogramma geplakt worden \rmet <Ctrl-V). Mail starten ?"),
            MsgDlgType::mtConfirmation, mbYesNo) == mrYes)
        Stuurmail(files);
}

// Builds the mail and hands it to m_desktop. The request is returned even when sending fails, and
// it is empty when the chosen column is not a name column. Attachments and recipients are lists
// joined by ";".
TMailRequest TContactPanel::Stuurmail(const QStringList& attachments)
{
    TMailRequest mail;
    userinfo(QStringLiteral("testmail"));
    if (!nameColumnSelected()) {
        MessageDlg(QStringLiteral("<> niet gelukt"), MsgDlgType::mtConfirmation, mbOK);
        return mail;
    }
    QStringList local;
    for (const QString& f : attachments)
        local << LocalPath(f);
    mail.attachments = local.join(u';');
    mail.to = selectedEmails().join(u';');
    if (hasCurrentRow()) {
        // The salutation goes into an HTML body and is therefore escaped: "A & B" becomes "A &amp;
        // B" followed by a line break tag. The page of the browser comes after it as HTML,
        // unescaped.
        const QString aanhef = current().aanhef;
        if (!aanhef.isEmpty())
            mail.body = aanhef.toHtmlEscaped() + QStringLiteral("<br>");
    }
    mail.body += m_parts.window.BrowserPageHtml();
    mail.subject = m_parts.project.Prnr();
    LogLine(QStringLiteral("aan") + mail.to + QLatin1Char('<'));
    LogLine(QStringLiteral("CCaan") + mail.cc + QLatin1Char('<'));
    LogLine(QStringLiteral("onderwerp") + mail.subject + QLatin1Char('<'));
    // Without any recipient the mail is addressed to the user, who is asked to change that in the
    // mail program. The log lines above are written earlier and so show the empty list.
    if (mail.to.isEmpty()) {
        mail.to = m_user.Get().MyEmail;
        ShowTimedMessage(QStringLiteral("Pas geadresseerde aan in het mailprogramma"));
    }
    userinfo(QStringLiteral("Mail: <") + mail.to + u'>');
    QString error;
    if (!m_desktop->SendMail(mail, &error))
        ShowTimedMessage(QStringLiteral("Mail versturen niet gelukt") +
                         (error.isEmpty() ? QString() : u'\n' + error));
    return mail;
}

// ---- label, vCard and pages ----

void TContactPanel::ActionContactLabelExecute()
{
    if (!hasCurrentRow() || !nameColumnSelected()) {
        userinfo(QStringLiteral("Geen adres geselecteerd"));
        return;
    }
    QApplication::clipboard()->setText(ContactLabelLines(current()).join(QLatin1Char('\n')));
    userinfo(QStringLiteral("Adreslabel gekopieeerd: Plak met Ctrl-V"));
}

QString TContactPanel::outputFile(const QString& name) const
{
    // OutputFolder, when set, replaces the temporary folder for the vCard and both pages. The file
    // names are fixed by the callers, so a new export has the same path as the one before.
    const QString folder = OutputFolder.isEmpty() ? GetTempDir() : OutputFolder;
    return QDir(LocalPath(folder)).filePath(name);
}

void TContactPanel::ActionContactExportExecute()
{
    if (hasCurrentRow())
        exportContact(m_query);
}

// Serves the panel's query and the main grid's dataset alike. The main grid's command passes its
// dataset on unchecked, so the tests for an open dataset and a current row are made here.
void TContactPanel::exportContact(Dataset& dataset)
{
    if (!dataset.Active() || dataset.RecNo() <= 0)
        return;
    TTavoContact c;
    c.DBRead(dataset);
    // The date field is optional: FindField may give null, and the vCard is then made with an
    // invalid QDateTime.
    const Field* datum = dataset.FindField(QStringLiteral("datum"));
    const QString file = outputFile(QStringLiteral("contact.vcf"));
    QString error;
    if (!SaveBytesToFile(file, VcardText(c, datum ? datum->AsDateTime() : QDateTime()).toUtf8(), &error)) {
        ShowMessage(error);
        return;
    }
    m_desktop->OpenFile(file);
}

void TContactPanel::ActionContactsHtmlPreviewExecute()
{
    htmlPreview(m_query, DBGridContacts->SelectedRows());
}

void TContactPanel::htmlPreview(Dataset& dataset, const QList<QByteArray>& rows)
{
    if (!dataset.Active())
        return;
    // This piece is added behind an address that already has a query, hence the leading "&".
    // Project 1234 gives "&subject=1234%20Onderwerp". Without forwarding nothing is added to the
    // links.
    const QString subject =
        TPaths(m_parts.settings).PublishForwardEnabled()
            ? QStringLiteral("&subject=") + m_parts.project.Prnr() + QStringLiteral("%20Onderwerp")
            : QString();
    // No marked rows means that the whole dataset goes into the page, so the user is told before
    // it is written.
    if (rows.isEmpty())
        ShowTimedMessage(QStringLiteral("0 contact(en) geselecteerd: alle zijn geselecteerd."));
    const QString file = outputFile(QStringLiteral("contacten.html"));
    if (!SaveLinesToFile(file, ContactsPageHtml(QString(), ContactsTableHtml(dataset, rows, subject)))) {
        ShowMessage(QStringLiteral("Kan niet schrijven: ") + file);
        return;
    }
    browseLocal(file);
}

void TContactPanel::ActionContactImageMapExecute()
{
    // The logos of the contacts selected in the main grid's contacts stream.
    Dataset* ds = m_mainGrid ? m_mainGrid->DataSet() : nullptr;
    const bool contacts = m_parts.window.StreamLabel() == QLatin1String("Contacten");
    if (!contacts || !ds || !ds->Active()) {
        ShowMessage(QStringLiteral("Selecteer eerst contacten"));
        return;
    }
    QList<TContactLogo> logos;
    const QByteArray here = ds->GetBookmark();
    ds->DisableControls();
    for (const QByteArray& row : m_mainGrid->SelectedRows())
        if (ds->GotoBookmark(row)) {
            userinfo(QStringLiteral("Controleren wachtwoord..."));
            TTavoContact c;
            c.DBRead(*ds);
            logos << TContactLogo{c.email, c.www, c.naam2};
        }
    ds->GotoBookmark(here);
    ds->EnableControls();
    QStringList invalid;
    const QStringList html = ContactLogoPageHtml(m_hosts, logos, &invalid);
    // Addresses without "@" are reported one by one, but the page is still written and shown.
    for (const QString& e : invalid)
        ShowMessage(e + QStringLiteral("\ris not a legal e-mail address"));
    const QString file = outputFile(QStringLiteral("index.html"));
    if (SaveLinesToFile(file, html))
        browseLocal(file);
}

// ---- letters, actions, calls ----

void TContactPanel::showCorrespondence()
{
    emit correspondenceRequested();
}

void TContactPanel::ActionNewBriefExecute()
{
    StopwatchStartNamed(QStringLiteral("NewBrief"));
    LogLine(QStringLiteral("ActionUitExecute"));
    // Receivers connected directly have finished when emit returns, so the new letter has been
    // asked for before StuurBrief sends the address text and fills the clipboard.
    emit newLetterRequested();
    LogLine(QStringLiteral("StuurBrief"));
    StuurBrief();
}

void TContactPanel::StuurBrief()
{
    if (!hasCurrentRow() || !nameColumnSelected())
        return;
    const QStringList lines = ContactLetterLines(current());
    const QString text = lines.join(QLatin1Char('\n'));
    emit memoText(text);
    QApplication::clipboard()->setText(text);
    // value(0) gives an empty text when there are no lines, where indexing would fail.
    userinfo(QStringLiteral("Stuur brief:") + lines.value(0) +
             QStringLiteral("Open de tekstverwerker en plak het adres"));
}

void TContactPanel::ActionContactsNewActionExecute()
{
    if (!hasCurrentRow())
        return;
    const TTavoContact c = current();
    const QString name = c.naam2.isEmpty() ? c.naam1 : c.naam2;
    QString display = c.naam1 + QLatin1Char(' ');
    // Only blanks in front of naam1 go, because naam2 is added after the loop. With naam1 empty
    // the text is " " and becomes "", so the result is naam2 alone; with "A" and "B" it is "A B".
    while (display.startsWith(QLatin1Char(' ')))
        display.remove(0, 1);
    display += c.naam2;
    emit newActionRequested(QStringLiteral("Contact:") + name, c.Init,
                            display + QLatin1Char('\r') + QStringLiteral("Contact over:"));
}

void TContactPanel::ActionContactsSkypeExecute()
{
    QStringList names;
    for (const TTavoContact& c : selectedContacts())
        names << c.skype;
    // One call for all selected contacts. Names "a", "" and "b,c" give "a;b;c" and so the address
    // "skype:a;b;c?call&video=true". When no name is left the command ends without a message.
    const QString ids = SkypeCallIds(names);
    if (ids.isEmpty())
        return;
    ShowTimedMessage(QStringLiteral("Skype belt:") + ids);
    // The desktop hands the skype: address to the program registered for it.
    const QString address = QStringLiteral("skype:") + ids + QStringLiteral("?call&video=true");
    if (ExpertMode())
        ShowMessage(QStringLiteral("Skype:\r\n") + address);
    if (!m_desktop->OpenAddress(address))
        ShowMessage(QStringLiteral("Skype not installed...\r<") + address + QLatin1Char('>'));
}

void TContactPanel::ActionContactsGetDrimbleDataExecute()
{
    if (!hasCurrentRow())
        return;
    browse(ContactAddressLookupUrl(m_hosts, current()));
}

void TContactPanel::ActionContactsQRcodeExecute()
{
    showContactQr(m_query, false);
}

// Used for the panel's own row and for the main grid's contact, which differ in the footer. The
// form comes from the shared forms and may be missing, in which case nothing is shown. raise
// brings a form that was already open to the front.
void TContactPanel::showContactQr(Dataset& ds, bool emptyFooter)
{
    TFormQR* qr = m_parts.forms.Get<TFormQR>();
    if (!qr || !ds.Active() || ds.RecNo() <= 0)
        return;
    TTavoContact c;
    c.DBRead(ds);
    const Field* datum = ds.FindField(QStringLiteral("datum"));
    qr->PrepareForContact(c, datum ? datum->AsDateTime() : QDateTime(), emptyFooter);
    qr->show();
    qr->raise();
}

// ---- the search panel and the grid ----

bool TContactPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, so the line edit does not also select the word under the
    // mouse. All other events go on to the base class.
    if (watched == Editznaam1 && event->type() == QEvent::MouseButtonDblClick) {
        Editznaam1DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the search dialog with more options and applies its outcome as the query's filter.
// m_fieldSearch is made once and kept, so the check marks and the memo are reset on each call.
void TContactPanel::Editznaam1DblClick()
{
    if (!m_query.Active())
        return;
    m_query.SetFiltered(false);
    if (!m_fieldSearch)
        m_fieldSearch = std::make_unique<TFieldSearch>();
    TFieldSearch& search = *m_fieldSearch;
    search.Caption = QStringLiteral("Zoek");
    search.InitChklistbox(&m_query);
    search.CheckBoxCheckAll(false);
    // The prefix, the company's and the person's names, the first name and
    // the place (by name: the table's column order is this system's own).
    static const QStringList fields = {QStringLiteral("voorspan"), QStringLiteral("naam1"),
                                       QStringLiteral("naam2"), QStringLiteral("voornaam"),
                                       QStringLiteral("plaats")};
    // Ticks the default fields by name, in lower case. Items whose index does not point to a field
    // of the query are skipped.
    for (TFieldCheckItem& item : search.CheckListBoxFilter)
        if (item.FieldIndex >= 0 && item.FieldIndex < m_query.FieldCount() &&
            fields.contains(m_query.Fields(item.FieldIndex)->FieldName().toLower()))
            item.Checked = true;
    search.Memo1.clear();
    search.Edit1 = Editznaam1->text();
    TFormDBTextSearch dialog(search, window());
    dialog.setWindowTitle(search.Caption);
    if (!dialog.AComboboxTextSearch(Editznaam1))
        return;
    // The term as the user left it in the dialog is the one searched.
    const QString term = search.Edit1;
    search.DatasetSearchMultipleWords(m_query, term);
    const QString filter = search.Filterresult;
    {
        // Without the blocker, setting the text would run Editznaam1Change, which would put the
        // plain filter of the term on the query and set m_literal again.
        const QSignalBlocker quiet(Editznaam1);
        Editznaam1->setText(term);
    }
    m_literal.clear(); // the field search checks its own literal terms
    // With an empty result no filter is set here.
    if (!filter.isEmpty()) {
        m_query.SetFilter(filter);
        m_query.SetFiltered(true);
        userinfo(filter);
    }
}

void TContactPanel::Panel4Exit()
{
    // Asks for the current stream whatever it is, while researchContactsStream does so only for
    // the contacts.
    emit streamResearchRequested(m_parts.window.StreamLabel());
}

// Replaces the column titles by those of a language file. The section's keys are the field names,
// and a missing key keeps the title the column already has. A missing file changes nothing, and
// one that cannot be read is only logged.
void TContactPanel::LoadGridLayoutFile(const QString& languageIni, const QString& section)
{
    if (languageIni.isEmpty() || !LocalFileExists(languageIni))
        return;
    try {
        TMemIniFile ini(languageIni);
        for (int i = 0; i < DBGridContacts->ColumnCount(); ++i) {
            TColumn& column = DBGridContacts->ColumnRef(i);
            column.Title = ini.ReadString(section, column.FieldName, column.Title);
        }
        // The titles are changed in place through ColumnRef, so the grid is told once, after the
        // last of them.
        DBGridContacts->ColumnsChanged();
    } catch (const IniFileError& e) {
        LogLine(e.message());
    }
}

// ---- the main grid's contacts menu ----

void TContactPanel::AddMainGridCommands(QMenu* menu, TDBGrid* mainGrid)
{
    // From here on the logo page can use the main grid. The lambdas below keep the bare pointer as
    // well and are tied to the life of the panel, not of the grid, so the grid must exist as long
    // as these commands can be chosen.
    m_mainGrid = mainGrid;
    QAction* all = menu->addAction(QStringLiteral("Selecteer Alle"));
    all->setObjectName(QStringLiteral("ContactsSelectAll"));
    all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(all, &QAction::triggered, this, [this, mainGrid] {
        ContactsSelectAllClick(mainGrid, [this](const QString& t) { userinfo(t); });
    });
    QAction* toggle = menu->addAction(QStringLiteral("OptionToggle"));
    toggle->setObjectName(QStringLiteral("ContactOptionToggle"));
    toggle->setToolTip(QStringLiteral("Zet of wis de optieletter L van de geselecteerde contacten"));
    connect(toggle, &QAction::triggered, this, [mainGrid] { ContactOptionToggleExecute(mainGrid); });
    // The vCard file and the contacts page of the main grid's contacts.
    QAction* vcard = menu->addAction(QStringLiteral("Contact Export"));
    vcard->setObjectName(QStringLiteral("ActionContactExportMain"));
    vcard->setToolTip(QStringLiteral("Het contact als vCard naar het adresboek"));
    connect(vcard, &QAction::triggered, this, [this, mainGrid] {
        if (Dataset* ds = mainGrid->DataSet())
            exportContact(*ds);
    });
    QAction* preview = menu->addAction(QStringLiteral("Contacten webpreview"));
    preview->setObjectName(QStringLiteral("ActionContactsHtmlPreviewMain"));
    connect(preview, &QAction::triggered, this, [this, mainGrid] {
        if (Dataset* ds = mainGrid->DataSet())
            htmlPreview(*ds, mainGrid->SelectedRows());
    });
    QAction* logos = menu->addAction(QStringLiteral("ContactImageMap"));
    logos->setObjectName(QStringLiteral("ActionContactImageMapMain"));
    logos->setToolTip(QStringLiteral("Pagina met de logo's van de geselecteerde contacten"));
    connect(logos, &QAction::triggered, this, [this] { ActionContactImageMapExecute(); });
    // The QR code of the main grid's contact; its footer is left empty.
    QAction* qrCode = menu->addAction(QStringLiteral("QRCode"));
    qrCode->setObjectName(QStringLiteral("ContactsMainQRcode"));
    qrCode->setToolTip(QStringLiteral("QRcode tonen van dit contact"));
    connect(qrCode, &QAction::triggered, this, [this, mainGrid] {
        if (Dataset* ds = mainGrid->DataSet())
            showContactQr(*ds, true);
    });
    QAction* focused = new QAction(QStringLiteral("Get Focused Component"), this);
    focused->setObjectName(QStringLiteral("ActionGetFocused"));
    focused->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    focused->setShortcutContext(Qt::ApplicationShortcut);
    // The expert setting is read at each key press, so switching it takes effect without building
    // the menu again.
    connect(focused, &QAction::triggered, this, [] {
        if (ExpertMode())
            ActionGetFocusedExecute();
    });
    // window() is the top-level widget at this moment. The panel has to be inside its main window
    // before this method is called, or the shortcut is registered with another widget.
    window()->addAction(focused);
}

// Marks every row of the grid and reports the result as, for example, "12/12 geselecteerd". An
// empty status function is allowed; the marking is then done without a report.
void TContactPanel::ContactsSelectAllClick(TDBGrid* mainGrid,
                                           const std::function<void(const QString&)>& status)
{
    Dataset* ds = mainGrid ? mainGrid->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    DBGridMarkAll(mainGrid, true);
    mainGrid->viewport()->update();
    if (status)
        status(QStringLiteral("%1/%2 geselecteerd").arg(mainGrid->SelectedCount()).arg(ds->RecordCount()));
}

// Toggles the letter L in the options of each marked row. It needs an open dataset with an
// "options" field and does nothing without one. There is no fallback to the current row.
void TContactPanel::ContactOptionToggleExecute(TDBGrid* mainGrid)
{
    Dataset* ds = mainGrid ? mainGrid->DataSet() : nullptr;
    if (!ds || !ds->Active() || !ds->FindField(QStringLiteral("options")))
        return;
    const QList<QByteArray> rows = mainGrid->SelectedRows();
    const QByteArray here = ds->GetBookmark();
    ds->DisableControls();
    for (const QByteArray& row : rows) {
        // A row that is gone or cannot be edited is passed over, and the others are still handled.
        if (!ds->GotoBookmark(row) || !ds->Edit())
            continue;
        Field* options = ds->FieldByName(QStringLiteral("options"));
        QString letters = options->AsString();
        ToggleOptionLetters(letters, QStringLiteral("L"));
        options->SetAsString(letters);
        if (!ds->Post()) {
            ShowMessage(ds->LastError());
            ds->Cancel();
            // A failed Post ends the run: rows before it keep their new letters and rows after it
            // are left alone. Leaving by break, not return, lets the lines below restore the
            // position and switch the controls back on.
            break;
        }
    }
    ds->GotoBookmark(here);
    ds->EnableControls();
}

void TContactPanel::ActionGetFocusedExecute()
{
    // No widget has the focus when, for instance, another application is active, so null is a
    // normal answer here.
    const QWidget* focus = QApplication::focusWidget();
    ShowTimedMessage(focus ? QStringLiteral("Focused control name: ") + focus->objectName()
                           : QStringLiteral("No control is currently focused."));
}

} // namespace tavo
