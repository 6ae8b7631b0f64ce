#include "communication/contactpanel_ui.h"

#include "communication/formsms_ui.h"
#include "communication/mail.h"
#include "settings/globals.h"
#include "communication/sms.h"
#include "foundation/tcrypt.h"
#include "settings/pathgetters.h"

#include "communication/vcardtext.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/loadsettings.h"
#include "settings/pathgetters.h"
#include "settings/settingsfiles.h"
#include "settings/tavocontact.h"
#include "settings/webtemplates.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QUrl>
#include <QVBoxLayout>

namespace tavo {

namespace {

const char kNoContact[] = "Geen contact geselecteerd";

} // namespace

TContactPanel::TContactPanel(Dataset& queryLeft, TContactPanelServices services, QWidget* parent)
    : QWidget(parent), m_query(queryLeft), m_services(std::move(services)),
      m_hosts(TContactServiceHosts::FromNetworkSettings())
{
    setObjectName(QStringLiteral("ContactPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* Panel4 = new QWidget(this);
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
    DBGridContacts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridContacts->setToolTip(QStringLiteral("DubbelClick voor aanpassen"));
    DBGridContacts->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DBGridContacts, 1);

    PopupMenuMsg = new QMenu(this);
    PopupMenuMsg->setObjectName(QStringLiteral("PopupMenuMsg"));
    addAction(PopupMenuMsg, "ActionContactEdit", QStringLiteral("Contact aanpassen"), &TContactPanel::TavoContactEdit);
    PopupMenuMsg->addSeparator();
    addAction(PopupMenuMsg, "ContactLocationFind", QStringLiteral("&Locatie"),
              &TContactPanel::ActionLocationFindExecute);
    addAction(PopupMenuMsg, "ActionContactsRoute", QStringLiteral("Route"),
              &TContactPanel::ActionContactsRouteExecute);
    addAction(PopupMenuMsg, "ActionContactsKvK", QStringLiteral("&KvK"), &TContactPanel::ActionContactsKvKExecute);
    addAction(PopupMenuMsg, "ActionContactsSendmail", QStringLiteral("Stuur mail"), &TContactPanel::stuurmailAction);
    addAction(PopupMenuMsg, "ActionContactsMailAttachments", QStringLiteral("Mailen met bijlagen"),
              &TContactPanel::ActionContactsMailAttachmentsExecute);
    addAction(PopupMenuMsg, "ContactSmsSend", QStringLiteral("&Sms"), &TContactPanel::ContactSmsSendClick)
        ->setToolTip(QStringLiteral("Stuur SMS aan 1 contact"));
    addAction(PopupMenuMsg, "ActionGoogleSearch", QStringLiteral("Zoek op Google"),
              &TContactPanel::ActionGoogleSearchExecute);
    addAction(PopupMenuMsg, "ActionGotoWebsite", QStringLiteral("Website"),
              &TContactPanel::ActionGotoWebsiteExecute);
    addAction(PopupMenuMsg, "ActionContactsLinkedIn", QStringLiteral("LinkedIn"),
              &TContactPanel::ActionContactsLinkedInExecute);
    addAction(PopupMenuMsg, "ActionContactsTwitter", QStringLiteral("Twitter"),
              &TContactPanel::ActionContactsTwitterExecute);
    addAction(PopupMenuMsg, "ActionContactsChatTeams", QStringLiteral("Chat (Teams)"),
              &TContactPanel::ActionContactsChatTeamsExecute);
    PopupMenuMsg->addSeparator();
    QMenu* sub = PopupMenuMsg->addMenu(QStringLiteral("Contact..."));
    sub->setObjectName(QStringLiteral("MenuContact"));
    addAction(sub, "ActionContactAdd", QStringLiteral("Aan project toevoegen"),
              &TContactPanel::ActionContactAddExecute);
    addAction(sub, "ActionContactRemove", QStringLiteral("Uit project verwijderen"),
              &TContactPanel::ActionContactRemoveExecute);
    addAction(sub, "ActionContactLabel", QStringLiteral("Adreslabel"), &TContactPanel::ActionContactLabelExecute);
    addAction(sub, "ActionContactExport", QStringLiteral("Contact Export"),
              &TContactPanel::ActionContactExportExecute);
    addAction(sub, "ActionContactsHtmlPreview", QStringLiteral("Contacten webpreview"),
              &TContactPanel::ActionContactsHtmlPreviewExecute);
    addAction(sub, "ActionContactImageMap", QStringLiteral("ContactImageMap"),
              &TContactPanel::ActionContactImageMapExecute);
    PopupMenuMsg->addSeparator();
    QAction* refresh = PopupMenuMsg->addAction(QStringLiteral("Contactenlijst  verversen"));
    refresh->setObjectName(QStringLiteral("ActionContactsRefresh"));
    connect(refresh, &QAction::triggered, this, [this] { CheckBoxContactClick(); });

    connect(Editznaam1, &QLineEdit::textChanged, this, [this] { Editznaam1Change(); });
    connect(CheckBoxContact, &QCheckBox::clicked, this, [this] { CheckBoxContactClick(); });
    connect(DBGridContacts, &QAbstractItemView::clicked, this, [this] { DBGridContactsCellClick(); });
    connect(DBGridContacts, &QAbstractItemView::doubleClicked, this, [this] { TavoContactEdit(); });
    connect(DBGridContacts, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuMsg->popup(DBGridContacts->viewport()->mapToGlobal(pos)); });
}

TContactPanel::~TContactPanel() = default;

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
    SmsForm();
    m_sms->SetAccount(GetMySmsUser(), TCrypt::decrypt(GetMySmsPassword()));
    m_sms->EditFrom->setText(GetMySmsFrom());
    m_sms->EditTo->setText(SmsRecipients(mobile));
    m_sms->show();
}

TFormSms* TContactPanel::SmsForm()
{
    if (!m_sms)
        m_sms = new TFormSms(window());
    return m_sms;
}

QAction* TContactPanel::addAction(QMenu* menu, const char* name, const QString& caption, void (TContactPanel::*slot)())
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

void TContactPanel::Editznaam1Change()
{
    const QString text = Editznaam1->text();
    const QString filter = ContactSearchFilter(text);
    LogLine(QStringLiteral("Contact filter:") + filter);
    m_literal = ContactSearchNeedsLiteralCheck(text) ? text : QString();
    // An empty search says nothing: the status line keeps the stream's report.
    if (m_services.Userinfo && !filter.isEmpty())
        m_services.Userinfo(filter);
    // Contacts are found ignoring letter case.
    m_query.SetFilterOptions(m_query.GetFilterOptions() | foCaseInsensitive);
    if (!m_query.SetFilter(filter)) {
        LogLine(QStringLiteral("!!Filter onjuist:") + filter);
        ShowTimedMessage(QStringLiteral("Filter onjuist:") + filter);
        m_literal.clear();
        m_query.SetFiltered(false);
        return;
    }
    m_query.SetFiltered(!filter.isEmpty());
}

bool TContactPanel::FilterRecord(Dataset& dataset) const
{
    return m_literal.isEmpty() || ContactRowHoldsText(dataset, m_literal);
}

void TContactPanel::CheckBoxContactClick()
{
    m_query.Close();
    QVariantMap params;
    const QString prnr = ContactOnlyThisProject() && m_services.CurrentPrnr ? m_services.CurrentPrnr() : QString();
    if (!m_services.ProjectContactsSql)
        return;
    m_query.SetSQL(m_services.ProjectContactsSql(prnr, &params));
    m_query.ClearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        m_query.SetParam(it.key(), it.value());
    m_query.SetFiltered(false);
    if (!m_query.Open()) {
        ShowMessage(QStringLiteral("Sorry: could not open Tavoquery:") + m_query.SQL() + QStringLiteral("\r\n") +
                    m_query.LastError());
        return;
    }
    Editznaam1Change();
}

// ---- the grid ----

bool TContactPanel::hasCurrentRow() const
{
    return m_query.Active() && m_query.RecNo() > 0;
}

TTavoContact TContactPanel::current() const
{
    TTavoContact c;
    if (hasCurrentRow())
        c.DBRead(m_query);
    return c;
}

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
    if (m_services.Userinfo)
        m_services.Userinfo(ContactStatusText(current()));
    if (QApplication::keyboardModifiers() & Qt::AltModifier)
        ActionGotoWebsiteExecute();
}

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
    const QString program = ContactManagerProgram();
    if (m_services.Userinfo)
        m_services.Userinfo(QStringLiteral("Starting:") + (program.isEmpty() ? GetContactManagerExe() : program) +
                            QLatin1Char('<'));
    if (m_services.HandOverRect)
        WriteHandOver(ResolveUserIni(QStringLiteral("tavo"), QStringLiteral("tavocontact")),
                      m_services.HandOverRect());
    const TTavoContact c = current();
    const QStringList arguments = ContactManagerArguments(m_services.CurrentPrnr ? m_services.CurrentPrnr() : QString(),
                                                          c.projekt, c.idx, ContactOnlyThisProject());
    if (m_services.Userinfo)
        m_services.Userinfo(QStringLiteral("Tavocontact: ") + arguments.join(QLatin1Char(' ')));
    // An argument list: no contact value ever becomes part of a command.
    if (program.isEmpty() || !QProcess::startDetached(program, arguments))
        ShowTimedMessage(ShellExecuteErrorText(SE_ERR_FNF));
}

// ---- project links ----

void TContactPanel::ActionContactAddExecute()
{
    QList<QByteArray> rows = DBGridContacts->SelectedRows();
    if (rows.isEmpty() && hasCurrentRow())
        rows << m_query.GetBookmark();
    if (rows.isEmpty()) {
        ShowTimedMessage(QString::fromUtf8(kNoContact));
        return;
    }
    const QString prnr = m_services.CurrentPrnr ? m_services.CurrentPrnr() : QString();
    const QByteArray here = m_query.GetBookmark();
    m_query.DisableControls();
    for (const QByteArray& row : rows) {
        if (!m_query.GotoBookmark(row))
            continue;
        Field* projekt = m_query.FieldByName(QStringLiteral("projekt"));
        const QString linked = ProjektWithNumber(projekt->AsString(), prnr);
        if (linked != projekt->AsString() && m_query.Edit()) {
            projekt->SetAsString(linked);
            if (!m_query.Post()) {
                ShowMessage(m_query.LastError());
                m_query.Cancel();
            }
        }
        if (m_services.Userinfo)
            m_services.Userinfo(m_query.FieldByName(QStringLiteral("naam1"))->AsString() + QLatin1Char(',') +
                                m_query.FieldByName(QStringLiteral("naam2"))->AsString() +
                                QStringLiteral(" toegevoegd..."));
    }
    m_query.GotoBookmark(here);
    m_query.EnableControls();
    if (m_services.StreamLabel && m_services.Research && m_services.StreamLabel() == QLatin1String("Contacten"))
        m_services.Research(m_services.StreamLabel());
}

void TContactPanel::ActionContactRemoveExecute()
{
    if (!hasCurrentRow()) {
        ShowTimedMessage(QString::fromUtf8(kNoContact));
        return;
    }
    const QString prnr = m_services.CurrentPrnr ? m_services.CurrentPrnr() : QString();
    Field* projekt = m_query.FieldByName(QStringLiteral("projekt"));
    const QString status = m_query.FieldByName(QStringLiteral("naam1"))->AsString() + QLatin1Char(',') +
                           m_query.FieldByName(QStringLiteral("naam2"))->AsString() + QStringLiteral(" verwijderd...");
    const QString unlinked = ProjektWithoutNumber(projekt->AsString(), prnr);
    if (unlinked != projekt->AsString() && m_query.Edit()) {
        projekt->SetAsString(unlinked);
        if (!m_query.Post()) {
            ShowMessage(m_query.LastError());
            m_query.Cancel();
        }
        if (m_services.StreamLabel && m_services.Research && m_services.StreamLabel() == QLatin1String("Contacten"))
            m_services.Research(m_services.StreamLabel());
    }
    if (m_services.Userinfo)
        m_services.Userinfo(status);
}

// ---- look-ups ----

void TContactPanel::browse(const QString& url)
{
    LogLine(QStringLiteral("Contact url:") + url);
    if (m_services.BrowseUrl)
        m_services.BrowseUrl(url);
    else
        ShellOpen(url);
}

void TContactPanel::browseLocal(const QString& file)
{
    if (m_services.BrowseLocalPage)
        m_services.BrowseLocalPage(file);
    else
        ShellOpen(file);
}

void TContactPanel::ActionGotoWebsiteExecute()
{
    const TTavoContact c = current();
    if (c.www.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Website unknown: browse cancelled"));
        return;
    }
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
        if (m_services.Userinfo)
            m_services.Userinfo(QStringLiteral("Contact not selected"));
        return;
    }
    browse(ContactRouteUrl(m_hosts, m_services.MyLocation ? m_services.MyLocation() : QString(), current()));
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
    browse(LinkedInSearchUrl(c.voornaam, LastNameWithoutPrefix(c.naam2.isEmpty() ? c.naam1 : c.naam2)));
}

void TContactPanel::ActionContactsTwitterExecute()
{
    if (!hasCurrentRow())
        return;
    const TTavoContact c = current();
    browse(TwitterSearchUrl(c.voornaam, LastNameWithoutPrefix(c.naam2.isEmpty() ? c.naam1 : c.naam2)));
}

QStringList TContactPanel::selectedEmails()
{
    QList<QByteArray> rows = DBGridContacts->SelectedRows();
    if (rows.isEmpty() && hasCurrentRow())
        rows << m_query.GetBookmark();
    QStringList emails;
    const QByteArray here = m_query.GetBookmark();
    m_query.DisableControls();
    for (const QByteArray& row : rows) {
        if (!m_query.GotoBookmark(row))
            continue;
        const TTavoContact c = current();
        if (!c.email.isEmpty())
            emails << c.email;
        else
            MessageDlg(QStringLiteral("E-mail adres van \"") + c.voorspan + c.naam1 + c.naam2 +
                           QStringLiteral("\" onbekend"),
                       MsgDlgType::mtConfirmation, mbOK);
    }
    m_query.GotoBookmark(here);
    m_query.EnableControls();
    return emails;
}

void TContactPanel::ActionContactsChatTeamsExecute()
{
    const QString url = ContactTeamsUrl(m_hosts, selectedEmails());
    if (url.isEmpty())
        ShowTimedMessage(QStringLiteral("Selecteer minstens één contact"));
    else
        browse(url);
}

void TContactPanel::ActionContactsMailAttachmentsExecute()
{
    QStringList files;
    if (!m_services.SelectedDocumentFiles || !m_services.SelectedDocumentFiles(files)) {
        ShowTimedMessage(QStringLiteral("Selecteer eerst documenten om als bijlage mee te sturen"));
        return;
    }
    if (DBGridContacts->SelectedCount() == 0 && hasCurrentRow())
        DBGridContacts->SetCurrentRowSelected(true);
    // The file list on the clipboard, to paste into any mail program.
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(LocalPath(f));
    data->setUrls(urls);
    data->setText(files.join(QLatin1Char('\n')));
    QApplication::clipboard()->setMimeData(data);
    if (MessageDlg(QStringLiteral("Bestandsnamen zijn gekopieerd,\r en kunnen bij het invoegen bijlagen \rin uw "
                                  "mailprogramma geplakt worden \rmet <Ctrl-V). Mail starten ?"),
                   MsgDlgType::mtConfirmation, mbYesNo) == mrYes)
        Stuurmail(files);
}

TMailRequest TContactPanel::Stuurmail(const QStringList& attachments)
{
    TMailRequest mail;
    QStringList local;
    for (const QString& f : attachments)
        local << LocalPath(f);
    mail.attachments = local.join(u';');
    mail.to = selectedEmails().join(u';');
    if (hasCurrentRow()) {
        const QString aanhef = current().aanhef;
        if (!aanhef.isEmpty())
            mail.body = aanhef.toHtmlEscaped() + QStringLiteral("<br>");
    }
    if (m_services.BrowserPageHtml)
        mail.body += m_services.BrowserPageHtml();
    mail.subject = m_services.CurrentPrnr ? m_services.CurrentPrnr() : QString();
    if (mail.to.isEmpty()) {
        mail.to = Globals().ThisUser.MyEmail;
        ShowTimedMessage(QStringLiteral("Pas geadresseerde aan in het mailprogramma"));
    }
    if (m_services.Userinfo)
        m_services.Userinfo(QStringLiteral("Mail: <") + mail.to + u'>');
    if (MailSender) {
        MailSender(mail);
        return mail;
    }
    QString error;
    if (!SendTavoMail(mail, &error))
        ShowTimedMessage(QStringLiteral("Mail versturen niet gelukt") + (error.isEmpty() ? QString() : u'\n' + error));
    return mail;
}

// ---- label, vCard and pages ----

void TContactPanel::ActionContactLabelExecute()
{
    if (!hasCurrentRow() || !nameColumnSelected()) {
        if (m_services.Userinfo)
            m_services.Userinfo(QStringLiteral("Geen adres geselecteerd"));
        return;
    }
    QApplication::clipboard()->setText(ContactLabelLines(current()).join(QLatin1Char('\n')));
    if (m_services.Userinfo)
        m_services.Userinfo(QStringLiteral("Adreslabel gekopieeerd: Plak met Ctrl-V"));
}

QString TContactPanel::outputFile(const QString& name) const
{
    const QString folder = OutputFolder.isEmpty() ? GetTempDir() : OutputFolder;
    return QDir(LocalPath(folder)).filePath(name);
}

void TContactPanel::ActionContactExportExecute()
{
    if (!hasCurrentRow())
        return;
    const Field* datum = m_query.FindField(QStringLiteral("datum"));
    const QString file = outputFile(QStringLiteral("contact.vcf"));
    QString error;
    if (!SaveBytesToFile(file, VcardText(current(), datum ? datum->AsDateTime() : QDateTime()).toUtf8(), &error)) {
        ShowMessage(error);
        return;
    }
    ShellOpen(file);
}

void TContactPanel::ActionContactsHtmlPreviewExecute()
{
    if (!m_query.Active())
        return;
    const QString subject = PublishForwardEnabled() && m_services.CurrentPrnr
                                ? QStringLiteral("&subject=") + m_services.CurrentPrnr() + QStringLiteral("%20Onderwerp")
                                : QString();
    const QList<QByteArray> rows = DBGridContacts->SelectedRows();
    if (rows.isEmpty())
        ShowTimedMessage(QStringLiteral("0 contact(en) geselecteerd: alle zijn geselecteerd."));
    const QString file = outputFile(QStringLiteral("contacten.html"));
    if (!SaveLinesToFile(file, ContactsPageHtml(QString(), ContactsTableHtml(m_query, rows, subject)))) {
        ShowMessage(QStringLiteral("Kan niet schrijven: ") + file);
        return;
    }
    browseLocal(file);
}

void TContactPanel::ActionContactImageMapExecute()
{
    if (!m_query.Active())
        return;
    QList<QByteArray> rows = DBGridContacts->SelectedRows();
    if (rows.isEmpty())
        for (int i = 0; i < m_query.RecordCount(); ++i)
            rows << m_query.BookmarkAt(i);
    QList<TContactLogo> logos;
    const QByteArray here = m_query.GetBookmark();
    m_query.DisableControls();
    for (const QByteArray& row : rows)
        if (m_query.GotoBookmark(row)) {
            const TTavoContact c = current();
            logos << TContactLogo{c.email, c.www, c.naam2};
        }
    m_query.GotoBookmark(here);
    m_query.EnableControls();
    QStringList invalid;
    const QStringList html = ContactLogoPageHtml(m_hosts, logos, &invalid);
    for (const QString& e : invalid)
        ShowMessage(e + QStringLiteral("\ris not a legal e-mail address"));
    const QString file = outputFile(QStringLiteral("index.html"));
    if (SaveLinesToFile(file, html))
        browseLocal(file);
}

} // namespace tavo
