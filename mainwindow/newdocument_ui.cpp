/*
 * Leads the user through making a new outgoing document, in two steps. ActionNewDocumentExecute
 * appends a draft row to the stream's dataset, fills it with proposals and opens the panel for the
 * type. BitBtnCreateDocClick then reads the edited grid, drops the draft and lets
 * CreateNewDocument post the real record with its file, after which the stream is reread and the
 * document opened. The dataset's Insert state marks a draft under way, and both ways out, creating
 * and cancelling, end that state and enable the New button again. The entries of m_typeList and
 * the combo box must stay in the same order, since the index of one is used in the other.
 */
#include "mainwindow/newdocument_ui.h"

#include "mainwindow/documentlist_ui.h"
#include "mainwindow/documentnames.h"
#include "mainwindow/filing.h"
#include "mainwindow/recordfilelist_ui.h"

#include "database/documentnumbers.h"
#include "database/recordpanel.h"
#include "database/recordpanel_ui.h"
#include "database/streamtests.h"
#include "foundation/dates.h"
#include "foundation/pathtemplates.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavo {

TNewDocument::TNewDocument(ImportWindowParts& window, TRecordFileList& files, TDocumentNames& names,
                           TRecordPanel& panel, TDocumentList& docs, QWidget* parent)
    : QObject(parent), m_window(window), m_files(files), m_names(names), m_record(panel), m_docs(docs)
{
    setObjectName(QStringLiteral("NewDocument"));
    m_new = new QPushButton(QStringLiteral("Nieuw Document"), parent);
    m_new->setObjectName(QStringLiteral("ActionNewDocument"));
    m_new->setToolTip(QStringLiteral("Nieuw document aanmaken"));
    m_new->setStatusTip(QStringLiteral("Kies daarna een documentsjabloon of -model"));
    connect(m_new, &QPushButton::clicked, this, [this] { ActionNewDocumentExecute(); });

    m_panel = new QWidget(parent);
    m_panel->setObjectName(QStringLiteral("PanelDocCreate"));
    m_panel->setToolTip(QStringLiteral("Nieuwe documenten"));
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Nieuwe documenten"), m_panel));
    m_types = new QComboBox(m_panel);
    m_types->setObjectName(QStringLiteral("ComboBoxDBlt"));
    m_types->setToolTip(QStringLiteral("<Documenttype>"));
    layout->addWidget(m_types);
    // Made without a parent; addLayout below hands it to the panel's layout, which then owns it.
    auto* buttons = new QHBoxLayout;
    m_create = new QPushButton(QStringLiteral("Create"), m_panel);
    m_create->setObjectName(QStringLiteral("BitBtnCreateDoc"));
    m_create->setToolTip(QStringLiteral("Maak Document"));
    connect(m_create, &QPushButton::clicked, this, [this] { BitBtnCreateDocClick(); });
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), m_panel);
    cancel->setObjectName(QStringLiteral("BitBtnCancelCreateDoc"));
    connect(cancel, &QPushButton::clicked, this, [this] { BitBtnCancelCreateDocClick(); });
    buttons->addWidget(m_create);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_panel->hide();
    // The type chosen is the record's letter.
    connect(m_types, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_typeList.size())
            m_record.SetCell(kRowLt, m_typeList.at(index).letter);
    });
}

void TNewDocument::status(const QString& text)
{
    emit userInfo(text);
}

// Prepares the draft but posts nothing. Each check that can fail comes before the panel is shown,
// so an early return leaves the New button usable and no panel open.
void TNewDocument::ActionNewDocumentExecute(const QString& letter)
{
    LogLine(QStringLiteral("ActionNewDocumentExecute start"));
    // Directly connected slots have run when emit returns. The dataset is fetched only after that,
    // and the stream is tested again because the request may not have led to the outgoing
    // register.
    if (!TabIsUItgegaan(m_window.StreamLabel()))
        emit outgoingStreamRequested();
    Dataset* ds = m_window.StreamQuery();
    if (!ds || !ds->Active() || !TabIsUItgegaan(m_window.StreamLabel())) {
        status(QStringLiteral("Geen register Uitgegaan geopend"));
        return;
    }
    QString next;
    // This number is only a proposal for the draft; the record gets its number when
    // CreateNewDocument inserts it, and the two can differ.
    try {
        next = GetNextDocnr(m_window.StreamDatabase(), m_window.StreamLabel(),
                            m_files.Settings().ThisSystem.Get());
    } catch (const std::exception&) {
        status(QStringLiteral("Geen volgend documentnummer"));
        return;
    }
    // Read anew for each document, so changed model settings show without a restart.
    // BitBtnCreateDocClick uses this same list to find the model.
    m_typeList =
        DocumentTypes(ModelFileEntries(m_files.Settings().Files), m_files.Paths().GetRootTemplates());
    m_types->clear();
    for (const TDocumentType& type : m_typeList)
        m_types->addItem(type.caption);
    // "o" (other) unless the command chose a letter or a report.
    const QString lt = letter.isEmpty() ? QStringLiteral("o") : letter;
    // Stays -1 when no type has the letter, which leaves the combo box without a choice. The
    // comparison is exact, and DocumentTypes gives its letters in lower case.
    int chosen = -1;
    for (int i = 0; i < m_typeList.size() && chosen < 0; ++i)
        if (m_typeList[i].letter == lt)
            chosen = i;
    m_types->setCurrentIndex(chosen);
    const auto userEdit = m_files.Settings().ThisUser.Edit();
    TTavoUser& user = *userEdit;
    const QString p = user.DefaultPublishOut.isEmpty() ? QStringLiteral("P") : user.DefaultPublishOut;
    // A letter goes to the current contact; any other document to the
    // project shown in the search label (its words after the number).
    QString aan;
    if (lt == QLatin1String("b")) {
        aan = ContactAddressee(m_window.CurrentContact());
    } else {
        const QString label = m_window.LabelZoek().trimmed();
        // Text from the first blank on is the addressee: "1234 Nieuwe school" gives "Nieuwe
        // school". A label without a blank has only the number, so the addressee stays empty.
        const qsizetype blank = label.indexOf(QLatin1Char(' '));
        aan = blank < 0 ? QString() : label.mid(blank + 1).trimmed();
    }
    // A new document not yet created is dropped, never posted half made.
    if (ds->State() == DatasetState::Insert)
        ds->Cancel();
    if (!ds->Append())
        return;
    if (!m_names.NewDocumentIs(m_names.Project().Prnr(), next, QString(), QString(),
                               QDate::currentDate().toString(DatasetFormatSettings().dateFormat), aan,
                               user.MyInitials, QString(), p, lt)) {
        // The appended row has to go again, or the dataset would stay in Insert state without a
        // panel to finish or cancel it.
        ds->Cancel();
        status(QStringLiteral("Nieuw document kon niet worden voorbereid"));
        return;
    }
    m_panel->show();
    // Blocks a second draft while this one is open; creating and cancelling enable it again.
    m_new->setEnabled(false);
    m_record.StringGridDBSetEditState(true);
    // For a letter or a report the type is already settled, so the user starts at the subject.
    if (lt == QLatin1String("b") || lt == QLatin1String("v")) {
        m_record.Grid()->setCurrentCell(kRowBetr, 1);
        m_record.Grid()->setFocus();
    } else {
        // The user picks the document's type first.
        m_record.Grid()->setCurrentCell(kRowLt, 1);
        m_types->setFocus();
        m_types->showPopup();
    }
    LogLine(QStringLiteral("ActionNewDocumentExecute finished"));
}

void TNewDocument::BitBtnCreateDocClick()
{
    Dataset* ds = m_window.StreamQuery();
    // Without a draft there is nothing to create; the cancel path puts the panel and the buttons
    // back to rest.
    if (!ds || ds->State() != DatasetState::Insert) {
        BitBtnCancelCreateDocClick();
        return;
    }
    m_record.StringGridDBToDataset(*ds, QStringLiteral("ABCDEFGHIJKLM"));
    // Takes the values out of the draft before ds->Cancel() below discards it. The references
    // betr, prnr and values point into this object, so it must live until the end of the method.
    const TPreparedRecord prepared = PreparedRecordValues(*ds, m_names.Project().Prnr());
    const QString& betr = prepared.betr;
    // Returns with the draft and the panel still open, so the user can fill in the subject and
    // press Create again.
    if (betr.isEmpty()) {
        MessageDlg(QStringLiteral("Onderwerp invullen svp"), MsgDlgType::mtInformation, mbOK);
        return;
    }
    const QString forbidden = QStringLiteral("/\\;*?\"><|.");
    // One message is enough, so the loop stops at the first hit: "a/b?c" warns once. The subject
    // itself is not changed here.
    for (const QChar c : forbidden)
        if (betr.contains(c)) {
            ShowTimedMessage(
                forbidden +
                QStringLiteral("\rKunnen niet in bestandsnaam gebruikt worden en zijn vervangen"));
            break;
        }
    StopwatchStart();
    {
        // The number the register ends at now; the post takes the next free
        // one in its own transaction.
        QString last;
        // The number is only logged. A failure puts its message in the log line instead and does
        // not stop the creation.
        try {
            last = LastDocumentNumberStr(m_window.StreamDatabase(), QStringLiteral("teknrs"),
                                         RegisterTableOfStream(m_window.StreamLabel()));
        } catch (const std::exception& e) {
            last = QString::fromUtf8(e.what());
        }
        LogLine(QStringLiteral("LastNo in BitBtnCreateDocClick") + last);
    }
    const QString& prnr = prepared.prnr;
    const QString lt = prepared.lt.isEmpty() ? QStringLiteral("o") : prepared.lt;
    const QVariantMap& values = prepared.values;
    TNewDocumentValues word;
    word.prnr = prnr;
    word.lt = lt;
    word.aut = values.value(QStringLiteral("aut")).toString();
    word.aan = values.value(QStringLiteral("aan")).toString();
    const QDate date = ds->FindField(QStringLiteral("datum"))
                           ? ds->FindField(QStringLiteral("datum"))->Value().toDate()
                           : QDate();
    // A missing or invalid date becomes today's. The format has to be yyyyMMdd, because
    // NewDocumentWordValues parses it that way.
    word.datum = (date.isValid() ? date : QDate::currentDate()).toString(QStringLiteral("yyyyMMdd"));
    const TPaths paths = m_files.Paths();
    word.referencePattern = paths.GetReferenceStr();
    word.contact = m_window.CurrentContact();
    word.sender =
        SenderText(word.aut, paths.GetRootTemplates(), GetVekUserAppDataPath(QStringLiteral("Tavo")));
    QString owner;
    {
        QSqlQuery q(m_window.StreamDatabase());
        q.prepare(QStringLiteral(
            "SELECT promschr, prplaats, prtoel, opdrgev, projarch, own FROM projstat WHERE prnr = ?"));
        q.addBindValue(prnr);
        // When the query fails or the project has no row, the project texts stay empty, and so
        // does owner, which makes ModelFileOfLetter go straight to the general model. The braces
        // end the query before the insertion starts.
        if (q.exec() && q.next()) {
            word.promschr = q.value(0).toString();
            word.prplaats = q.value(1).toString();
            word.prtoel = q.value(2).toString();
            word.opdrgev = q.value(3).toString();
            word.projarch = q.value(4).toString();
            owner = q.value(5).toString();
        }
    }
    QString missing;
    // A project owner's own model (owner + model name) goes first.
    const QString model = ModelFileOfLetter(m_typeList, lt, owner, paths.GetRootTemplates(), &missing);
    // A warning only: model is empty in this case, so the record is still made, without a file.
    if (!missing.isEmpty())
        MessageDlg(missing + QStringLiteral(" niet gevonden"), MsgDlgType::mtWarning, mbOK);
    const QString folder = m_window.ProjectFolder(prnr);

    // The draft is dropped and never posted; CreateNewDocument inserts its own row from the values
    // copied above. From here on the fields of the draft can no longer be read.
    ds->Cancel();
    m_record.StringGridDBSetEditState(false);
    m_panel->hide();
    m_new->setEnabled(true);
    m_create->setText(QStringLiteral("Creating..."));
    // Override cursors are stacked, so this one needs the matching restore right after the call,
    // before the result is looked at.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TNewDocumentResult result =
        CreateNewDocument(m_window.StreamDatabase(), RegisterTableOfStream(m_window.StreamLabel()), folder,
                          prnr, lt, betr, values, model, word, m_files.Settings().ThisSystem.Get(),
                          [](const QString& step) { LogLine(step + StopwatchSecs()); });
    QApplication::restoreOverrideCursor();
    m_create->setText(QStringLiteral("Create"));
    // The draft is already gone, so the user has to start a new document after a failure. The
    // stream is reread here as well.
    if (!result.ok) {
        MessageDlg(QStringLiteral("Document niet gemaakt: ") + result.error, MsgDlgType::mtError, mbOK);
        emit streamRefreshRequested();
        LogLine(QStringLiteral("Afterreread") + StopwatchSecs());
        return;
    }
    status(QStringLiteral("Nieuw bestand: %1 (%2)").arg(result.file, model));
    LogLine(QStringLiteral("AfterBitBtnCreateDocClick"));
    StopwatchStartNamed(QStringLiteral("CreateDocClick"));
    // The row was inserted through the database and not through this dataset, so the stream has to
    // be reread before Locate can find it. The search uses the number the record really got, not
    // the one proposed in the draft.
    emit streamRefreshRequested();
    if (ds->Active())
        ds->Locate(QStringLiteral("nummer"), result.nummer);
    m_files.ShowRecordFiles(true);
    status(QStringLiteral("Aangemaakt %1").arg(result.file));
    // The file name is empty when there was no model, and then there is nothing to open.
    if (!result.file.isEmpty())
        m_docs.OpenFilename(result.file);
    LogLine(QStringLiteral("Afterreread") + StopwatchSecs());
}

// Also serves as the reset when Create is pressed without a draft, so it cancels the dataset only
// in Insert state and restores the panel and the buttons in any case.
void TNewDocument::BitBtnCancelCreateDocClick()
{
    Dataset* ds = m_window.StreamQuery();
    if (ds && ds->State() == DatasetState::Insert)
        ds->Cancel();
    m_record.StringGridDBSetEditState(false);
    m_panel->hide();
    m_new->setEnabled(true);
    m_create->setText(QStringLiteral("Create"));
}

// The caption lasts until the next creation or cancel, as both set the button's text themselves.
void TNewDocument::SetCreateCaption(const QString& caption)
{
    m_create->setText(caption);
}

} // namespace tavo
