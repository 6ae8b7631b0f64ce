// The pick lists, the docked notes editor and the start pages that the main
// window fills when it is first shown.

#include "mainwindow/formpindex_ui.h"
#include "mainwindow/newdocument.h"
#include "mainwindow/previewbrowser_ui.h"

#include "communication/contactpanel_ui.h"
#include "communication/formsms_ui.h"
#include "communication/noteseditor_ui.h"
#include "database/datamoduletavo.h"
#include "database/fieldsearch_ui.h"
#include "database/recordpanel_ui.h"
#include "database/reports_ui.h"
#include "foundation/lazypage_ui.h"
#include "platform/dataset.h"
#include "settings/appinfo_ui.h"
#include "settings/globals.h"
#include "settings/imagemodule_ui.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/webtemplates.h"
#include "webportal/formrssedit_ui.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tavo {

namespace {

// The projects of the pick list: every project that is not dormant. Single
// quotes, so every driver reads the literals alike.
const QString kProjectPickSql =
    QStringLiteral("SELECT prnr, promschr from projstat WHERE prnr>='0000' AND (s IS NULL OR s<>'Z')");

const QString kPreviewHint = QStringLiteral("<b>Je kunt in dit venster een preview krijgen van *.pdf,*.html "
                                            "en afbeeldingen door met <Alt> te klikken "
                                            "op een bestand.<b>");

constexpr int kNotesPageImage = 41;

} // namespace

// Appends a line "field1 field2" per row to `items`, which is not cleared first, and to Memo1.
// Returns false without a connection or when the query cannot be opened; `items` is then
// unchanged. It works on the data module's shared Querytemp and leaves it closed, so a caller must
// not be reading from that query at the time.
bool TFormPIndex::DBGridPulldownFields(const QString& sql, const QString& field1, QStringList& items,
                                       const QString& field2)
{
    LogLine(QStringLiteral("Field:") + field1);
    if (!m_datamodule || !m_datamodule->Connected())
        return false;
    Dataset& temp = m_datamodule->Querytemp;
    temp.Close();
    temp.SetSQL(sql);
    QString last;
    const bool opened = temp.Open();
    if (opened)
        for (temp.First(); !temp.Eof(); temp.Next()) {
            QString line = temp.FieldText(field1) + QLatin1Char(' ') + temp.FieldText(field2);
            // The match ignores case, so a capital É also becomes a small "e": "0123 École" turns
            // into "0123 ecole".
            line.replace(QStringLiteral("é"), QStringLiteral("e"), Qt::CaseInsensitive);
            Memo1->appendPlainText(line);
            items << line;
            last = line;
        }
    else
        LogLine(QStringLiteral("DBGridPulldown: ") + temp.LastError());
    temp.Close();
    LogLine(QStringLiteral("Finished:DBGridPulldown(%1(lastname=%2").arg(field1, last));
    return opened;
}

// The query also runs without a record panel; its lines then go to Memo1 alone.
void TFormPIndex::FillProjectPickList()
{
    QStringList items;
    DBGridPulldownFields(kProjectPickSql, QStringLiteral("prnr"), items, QStringLiteral("promschr"));
    if (RecordPanel)
        RecordPanel->SetBoxItems(QStringLiteral("ComboBoxDBPrnr"), items);
}

// Splits each model file entry in two ways. "B Brief.docx" gives the file name "Brief.docx", the
// part after the first space, for the settings and the type "B Brief", the part before the last
// dot, for the box.
void TFormPIndex::ReadModelFileList()
{
    const QStringList entries = ModelFileEntries(m_settings.Files);
    // A reference into the settings: clearing and filling it replaces the stored list in place, so
    // a second call does not double it.
    QStringList& models = m_settings.Documents.ModelFiles;
    models.clear();
    QStringList types;
    for (const QString& entry : entries) {
        models << entry.section(QLatin1Char(' '), 1);
        const qsizetype dot = entry.lastIndexOf(QLatin1Char('.'));
        // A dot at position 0 or 1 does not count as the start of an extension, so "a.b" stays
        // whole.
        types << (dot > 1 ? entry.left(dot) : entry);
    }
    Memo1->appendPlainText(QStringLiteral("Modelfilelist:"));
    Memo1->appendPlainText(models.join(QLatin1Char('\n')));
    Memo1->appendPlainText(QStringLiteral("ComboboxDBLt:"));
    Memo1->appendPlainText(types.join(QLatin1Char('\n')));
    // Without model files the box keeps its standard types.
    if (RecordPanel && !types.isEmpty()) {
        // Only the types are sorted. The model files keep the order of the entries, so a position
        // in the box is no index into ModelFiles.
        types.sort();
        RecordPanel->SetBoxItems(QStringLiteral("ComboBoxDBlt"), types);
    }
}

TFormWP* TFormPIndex::NotesEditor()
{
    if (!m_notes) {
        // m_notes must be set before Ensure() is called: the page's fill function calls
        // NotesEditor() again and has to find the editor already made.
        m_notes = new TFormWP(NotesFileName(), this);
        // Once its page exists, the editor fills it.
        if (m_notesPage)
            m_notesPage->Ensure();
    }
    return m_notes;
}

// Tells whether OwnAuxiliaryForm can supply the form, without making it. Classes are compared by
// the address of their meta object, so a derived class does not match. A form added to one of the
// two methods needs adding to the other; the SMS form counts only while there is a contact panel.
bool TFormPIndex::OwnsAuxiliaryForm(const QMetaObject& form) const
{
    if (&form == &TFormSms::staticMetaObject)
        return ContactPanel != nullptr;
    return &form == &TFormWP::staticMetaObject || &form == &TFormAppInfo::staticMetaObject ||
           &form == &TFormDBTextSearch::staticMetaObject || &form == &TFormRSSEdit::staticMetaObject;
}

// May create the form that is asked for, as NotesEditor does on first use. Null means that the
// main window does not supply this form.
QWidget* TFormPIndex::OwnAuxiliaryForm(const QMetaObject& form)
{
    if (&form == &TFormWP::staticMetaObject)
        return NotesEditor();
    if (&form == &TFormAppInfo::staticMetaObject)
        return FormAppInfoOf(this);
    if (&form == &TFormDBTextSearch::staticMetaObject)
        return formDBTextSearch();
    if (&form == &TFormRSSEdit::staticMetaObject)
        return m_portal.RSSEditForm();
    if (&form == &TFormSms::staticMetaObject)
        return ContactPanel ? ContactPanel->SmsForm() : nullptr;
    return nullptr;
}

void TFormPIndex::InitDock()
{
    if (m_notesPage)
        return;
    // The editor fills a page of its own, made (and the notes read) when the
    // page is first shown or the editor first asked for.
    m_notesPage = new TLazyPage(
        [this](QWidget* page) {
            TFormWP* notes = NotesEditor();
            auto* layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
            // Makes the editor an embedded widget instead of a window of its own. Changing window
            // flags hides a widget in Qt, hence the show() after it is in the layout.
            notes->setWindowFlags(Qt::Widget);
            layout->addWidget(notes);
            notes->show();
            QTextEdit* editor = notes->Editor();
            QPalette palette = editor->palette();
            // The palette colours text without a colour of its own; setTextColor sets the colour
            // of what is typed next.
            palette.setColor(QPalette::Text, Qt::red);
            editor->setPalette(palette);
            editor->setTextColor(Qt::red);
        },
        PageControlMain);
    m_notesPage->setObjectName(QStringLiteral("TabSheetNotes"));
    const QIcon icon =
        DataModuleImg() ? DataModuleImg()->SVGIconImageCollection24.Icon(kNotesPageImage) : QIcon();
    PageControlMain->addTab(m_notesPage, icon, TFormWP::Caption());
    // An editor made before the page goes into it now.
    if (m_notes)
        m_notesPage->Ensure();
}

void TFormPIndex::ShowNotesPage()
{
    // InitDock returns at once when the page exists, so this can be called again and again. The
    // page is made current before the focus is set, so that the focus goes to a visible editor.
    InitDock();
    PageControlMain->setCurrentWidget(m_notesPage);
    NotesEditor()->Editor()->setFocus();
}

void TFormPIndex::SetPeriodToCurrentMonth()
{
    // Does nothing as long as there is no reports object or it has no period panel.
    if (TPeriodPanel* period = m_reports ? m_reports->PeriodPanel() : nullptr)
        period->SetMonthOf(QDate::currentDate());
}

void TFormPIndex::ShowWhatsNew()
{
    const QString url = WhatsNewUrl();
    if (url.isEmpty())
        return;
    // WebBrowserGoToUrl is given no address, so the URL box is filled first.
    m_browser.SetUrlBox(url);
    m_browser.WebBrowserGoToUrl();
}

// Blanks the preview and puts the hint in it. A what's-new page is not loaded here but by
// ShowWhatsNew; when one is set, the browser is left as it is.
void TFormPIndex::ShowStartPages()
{
    m_preview.AdvWebBrowser2showblank();
    // The help pages are the start page when no what's-new page is set.
    if (WhatsNewUrl().isEmpty() && !HelpPagesUrl().isEmpty())
        m_browser.WebBrowserMainBrowseUrl(HelpPagesUrl());
    // The hint names the key in angle brackets, which the page must show.
    QString hint = kPreviewHint;
    hint.replace(QStringLiteral("<Alt>"), QStringLiteral("&lt;Alt&gt;"));
    m_preview.ShowText(hint);
}

void TFormPIndex::CheckDirectoriesIntoMemo()
{
    QStringList lines;
    Paths().CheckDirectories(lines);
    for (const QString& line : lines)
        Memo1->appendPlainText(line);
}

} // namespace tavo
