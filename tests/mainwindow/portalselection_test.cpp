// The selection pages of the running program on the demo project: the
// publish column picker set up for each stream and shaping the table pages,
// "Files To HTML", the web index's "Publish AsTheme", "Publiceer en mail
// link" and "Webmenu".

#include "mainwindow/demoprogram.h"
#include "mainwindow/uploadtargets.h"

#include "communication/contactpanel_ui.h"
#include "communication/mail.h"
#include "database/datamoduletavo.h"
#include "database/streams.h"
#include "foundation/datasetdialogs_ui.h"
#include "foundation/dbgrid_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "mainwindow/browserpage_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "support/contactdesktop.h"
#include "support/htmlcheck.h"
#include "support/screenshot.h"
#include "webportal/linkroutines.h"
#include "webportal/linktree.h"
#include "webportal/linktreedocument.h"
#include "webportal/nodedata.h"
#include "webportal/portalpublishing_ui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace tavo;

namespace {

const char* const kProject = "1001 Woonhuis De Linde";

class PortalSelectionTest : public tavotest::DemoProgramTest
{
protected:
    QString web() const { return sandbox.tavodrive() + "/Publ/" + kProject + "/"; }
    static QStringList uploadTargets(TTavoStartup& startup) { return tavotest::uploadTargets(startup); }
    static QString read(const QString& file)
    {
        QFile in(LocalPath(file));
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }
    static QList<std::pair<QString, bool>> items(const TFormDBHtml& picker)
    {
        QList<std::pair<QString, bool>> out;
        for (int i = 0; i < picker.CheckListBoxHtml->count(); ++i)
            out.append({picker.CheckListBoxHtml->item(i)->text(),
                        picker.CheckListBoxHtml->item(i)->checkState() == Qt::Checked});
        return out;
    }
    // Accepts every other modal dialog that comes up (the theme list);
    // accepts or cancels the picker as `acceptPicker` says and counts it.
    struct DialogAnswers
    {
        int pickers = 0;
        bool acceptPicker = true;
    };
    void answerDialogs(QWidget* owner, DialogAnswers& answers)
    {
        auto* timer = new QTimer(owner);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, owner, [&answers] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (qobject_cast<TFormDBHtml*>(dialog)) {
                ++answers.pickers;
                answers.acceptPicker ? dialog->accept() : dialog->reject();
            } else {
                dialog->accept();
            }
        });
        timer->start();
    }
};

} // namespace

// After every stream query the picker lists the stream's fields with the
// stream's ticks; its ticks and "laatste eerst" shape the theme pages, and
// "Alle thema's publiceren" shows it unless "Dialoog tijdens publiceren" is
// ticked.
TEST_F(PortalSelectionTest, ColumnPickerFollowsTheStreamAndShapesTheThemePages)
{
    sandbox.writeFile(QString("Tavodrive/Tekst/%1/menuacces.txt").arg(kProject),
                      "Ingekomen\r\n\tOntwerp\r\n\t\tVergunning\r\n\t\tConstructie\r\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* picker = form->AuxiliaryForms().Get<TFormDBHtml>();
    ASSERT_NE(picker, nullptr);
    Dataset& ds = form->Datamodule()->QueryTavo;

    // Documents "ABcdEfgHIJklm" and drawings "abCDeFGHIJKLmn", the last two
    // fields left out; positions past the string stay ticked.
    struct Case
    {
        const char* stream;
        const char* options;
    };
    for (const Case& c : {Case{"Tekeningen", "abCDeFGHIJKLmn"}, Case{"Ingekomen", "ABcdEfgHIJklm"}}) {
        ASSERT_TRUE(form->Streams()->SetTab(c.stream));
        QApplication::processEvents();
        QStringList shown;
        for (int i = 0; i < ds.FieldCount(); ++i)
            if (ds.Fields(i)->Visible())
                shown << ds.Fields(i)->DisplayName();
        const auto listed = items(*picker);
        ASSERT_EQ(listed.size(), shown.size() - 2) << c.stream;
        const QString options = c.options;
        for (int i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].first, shown[i]);
            EXPECT_EQ(listed[i].second, i >= options.size() || !options[i].isLower()) << c.stream << " " << i;
        }
        EXPECT_FALSE(picker->ChkBoxReversed->isChecked());
    }

    // The first column unticked: the theme page has no head cell for it.
    const QString first = picker->CheckListBoxHtml->item(0)->text();
    picker->CheckListBoxHtml->item(0)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(ds.Locate("nummer", "000001"));
    form->findChild<QAction*>("ActionPublishCurrentTheme")->trigger();
    QApplication::processEvents();
    QString page = read(web() + "ingekomen$ontwerp$vergunning$index.html");
    ASSERT_FALSE(page.isEmpty()) << QDir(web()).entryList().join(' ').toStdString();
    EXPECT_FALSE(page.contains("<th>" + first + "</th>")) << page.toStdString();
    EXPECT_TRUE(page.contains("<th>" + picker->CheckListBoxHtml->item(1)->text() + "</th>"));

    // "Publicatie instelling" shows the picker with the stream's ticks again,
    // over the record panel's grid.
    DialogAnswers answers;
    answers.acceptPicker = false;
    answerDialogs(form, answers);
    form->findChild<QAction*>("ActionPublishGridSetting")->trigger();
    EXPECT_EQ(answers.pickers, 1);
    EXPECT_TRUE(items(*picker).value(0).second);
    EXPECT_EQ(picker->AlignOn.data(), form->findChild<QWidget*>("StringGridDB"));

    // "Alle thema's publiceren": the theme list, then the picker.
    QFile::remove(web() + "ingekomen$ontwerp$vergunning$index.html");
    form->findChild<QAction*>("ActionPublishAllThemes")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(answers.pickers, 2);
    EXPECT_FALSE(QFile::exists(web() + "ingekomen$ontwerp$vergunning$index.html")); // picker cancelled
    answers.acceptPicker = true;
    picker->ChkBxDialogUserInteraction->setChecked(true); // publish without the picker
    form->findChild<QAction*>("ActionPublishAllThemes")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(answers.pickers, 2);
    EXPECT_TRUE(QFile::exists(web() + "ingekomen$ontwerp$vergunning$index.html"));
    EXPECT_TRUE(QFile::exists(web() + "ingekomen$ontwerp$constructie$index.html"));
    form->close();
}

// "Files To HTML" writes the selection as preview.html in the temporary
// folder, in the picker's order, and hands only the records' files to the
// publisher; "Publish AsTheme" of the web index saves the selection as the
// page of the focused item where the user says, with that item's crumbs.
TEST_F(PortalSelectionTest, FilesToHtmlPreviewsAndPublishAsThemeSavesTheWebIndexPage)
{
    sandbox.writeFile(QString("Tavodrive/Tekst/%1/menuacces.txt").arg(kProject),
                      "Ontwerp\r\n\tVergunning\r\nUitvoering\r\n\tInstallaties\r\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* picker = form->AuxiliaryForms().Get<TFormDBHtml>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(form->Streams()->SetTab("Ingekomen"));
    QApplication::processEvents();
    Dataset& ds = form->Datamodule()->QueryTavo;
    auto* grid = form->findChild<TDBGrid*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    for (const char* nummer : {"000001", "000002"}) {
        ASSERT_TRUE(ds.Locate("nummer", nummer));
        grid->SetCurrentRowSelected(true);
    }
    picker->ChkBoxReversed->setChecked(true);

    QAction* files = form->findChild<QAction*>("ActionDBGridSelectedFilesToHTML");
    ASSERT_NE(files, nullptr);
    files->trigger();
    QApplication::processEvents();
    const QString preview = read(TPaths(ProgramSettings()).GetMyTempDir() + "preview.html");
    ASSERT_FALSE(preview.isEmpty()) << ui.MessageTexts().join('|').toStdString();
    const qsizetype letter = preview.indexOf("Ontvangstbevestiging aanvraag omgevingsvergunning");
    const qsizetype sums = preview.indexOf("Berekening fundering");
    ASSERT_GE(letter, 0);
    EXPECT_GT(letter, sums); // the last selected first
    const QStringList previewTargets = uploadTargets(startup);
    EXPECT_FALSE(previewTargets.join(' ').contains("preview")) << previewTargets.join(' ').toStdString();
    const QString guid =
        firstColumn("SELECT docid FROM i_nrs WHERE nummer='000001'").value(0).remove('{').remove('}');
    ASSERT_FALSE(guid.isEmpty());
    EXPECT_TRUE(previewTargets.join(' ').contains(guid, Qt::CaseInsensitive))
        << previewTargets.join(' ').toStdString();

    // The web index from the web menu, its "Vergunning" focused.
    ui.AnswerMessage(mrYes);
    form->findChild<QAction*>("ActionVTnavLoadMenuaccesTxt")->trigger();
    TLinkTree& index = form->Portal().WebIndex().tree;
    ASSERT_FALSE(index.isEmpty());
    TVTNode* vergunning =
        index.firstNode()->firstChild() ? index.firstNode()->firstChild()->firstChild() : nullptr;
    ASSERT_NE(vergunning, nullptr);
    EXPECT_EQ(VTNodeField(index, vergunning, kFieldTitle), "Vergunning");
    index.setFocusedNode(vergunning);
    QAction* asTheme = form->findChild<QAction*>("ActionVTnavPublishAsTheme");
    ASSERT_NE(asTheme, nullptr);
    bool inPopup = false;
    for (QObject* holder : asTheme->associatedObjects())
        inPopup = inPopup || qobject_cast<QMenu*>(holder);
    EXPECT_TRUE(inPopup);

    // Cancelled: nothing written.
    ui.Clear();
    ui.AnswerSaveFile("");
    asTheme->trigger();
    ASSERT_FALSE(ui.Prompts().isEmpty());
    const QString start = ui.Prompts().last().value;
    EXPECT_EQ(QDir(LocalPath(start)).canonicalPath(), QDir(web()).canonicalPath()) << start.toStdString();
    const QStringList before = QDir(web()).entryList(QDir::Files);

    // Saved under a name in mixed case: the page is lower case, queued.
    ui.AnswerSaveFile(web() + "Ontwerp$Vergunning$Index.html");
    asTheme->trigger();
    QApplication::processEvents();
    const QString page = read(web() + "ontwerp$vergunning$index.html");
    ASSERT_FALSE(page.isEmpty()) << QDir(web()).entryList().join(' ').toStdString();
    EXPECT_EQ(QDir(web()).entryList(QDir::Files).size(), before.size() + 1);
    EXPECT_TRUE(page.contains("Ontwerp"));
    EXPECT_TRUE(page.contains("Berekening fundering"));
    EXPECT_TRUE(uploadTargets(startup).contains("ontwerp/vergunning/index.html"))
        << uploadTargets(startup).join(' ').toStdString();
    const tavotest::Parsed parsed = tavotest::parseHtml(QString(page).remove('\r').split('\n'));
    EXPECT_TRUE(parsed.errors.isEmpty()) << parsed.errors.join('\n').toStdString();
    form->close();
}

// "Publiceer en mail link": nothing without a selection; with one the link
// list without a foot in the temporary HTML folder, on the clipboard, and a
// mail to the chosen contacts; the table foot comes back afterwards.
TEST_F(PortalSelectionTest, PublishAndMailPutsTheLinkListOnTheClipboardAndInAMail)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_TRUE(form->Streams()->SetTab("Ingekomen"));
    QApplication::processEvents();
    auto* publishing = form->findChild<TPortalPublishing*>("PortalPublishing");
    ASSERT_NE(publishing, nullptr);
    QAction* mail = publishing->ActionPublishAndMail;
    ASSERT_NE(mail, nullptr);
    ui.Clear();
    mail->trigger();
    EXPECT_TRUE(ui.MessageTexts().contains("Mail links:\rgeen records geselecteerd"));

    Dataset& ds = form->Datamodule()->QueryTavo;
    auto* grid = form->findChild<TDBGrid*>("DBGrid1");
    ASSERT_TRUE(ds.Locate("nummer", "000001"));
    grid->SetCurrentRowSelected(true);
    ui.Clear();
    mail->trigger();
    QApplication::processEvents();
    const QString page = read(TPaths(ProgramSettings()).GetTempHtmlRoot() + "temp.html");
    ASSERT_TRUE(page.contains("Ontvangstbevestiging aanvraag omgevingsvergunning"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_FALSE(page.contains("<tfoot>"));
    EXPECT_EQ(QApplication::clipboard()->text().remove('\r'), QString(page).remove('\r').trimmed() + "")
        << QApplication::clipboard()->text().toStdString();
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("Geen mailcontacten geselecteerd"));
    EXPECT_TRUE(publishing->TableFootEnabled);

    // A contact chosen: the mail goes to that contact.
    auto* contacts = form->findChild<TContactPanel*>();
    ASSERT_NE(contacts, nullptr);
    TDBGrid* contactGrid = contacts->Grid();
    ASSERT_NE(contactGrid, nullptr);
    ASSERT_TRUE(contactGrid->DataSet() && contactGrid->DataSet()->RecordCount() > 0);
    contactGrid->DataSet()->First();
    contactGrid->SetCurrentRowSelected(true);
    tavotest::RecordingContactDesktop desktop;
    contacts->SetDesktop(&desktop);
    const QList<TMailRequest>& sent = desktop.mails;
    ui.Clear();
    mail->trigger();
    QApplication::processEvents();
    ASSERT_EQ(sent.size(), 1) << ui.MessageTexts().join('|').toStdString();
    EXPECT_FALSE(sent[0].to.isEmpty());
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("er wordt nu een Mail gegenereerd"));
    form->close();
}

// The contact pane's "Mail" button and the third entry of its grid menu
// publish the selected documents and mail the links, not a bare mail.
TEST_F(PortalSelectionTest, ContactPaneMailButtonPublishesAndMailsTheLinks)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_TRUE(form->Streams()->SetTab("Ingekomen"));
    QApplication::processEvents();
    auto* contacts = form->findChild<TContactPanel*>();
    ASSERT_NE(contacts, nullptr);
    auto* button = contacts->findChild<QPushButton*>("BitBtnMail");
    auto* menu = contacts->findChild<QMenu*>("PopupMenuMsg");
    ASSERT_TRUE(button && menu);
    ASSERT_GE(menu->actions().size(), 3);
    QAction* third = menu->actions().at(2);
    EXPECT_EQ(third->text(), "Publiceer en mail link");
    EXPECT_EQ(menu->actions().at(1)->objectName(), "ActionContactsSendmail");

    tavotest::RecordingContactDesktop desktop;
    contacts->SetDesktop(&desktop);
    const QList<TMailRequest>& sent = desktop.mails;
    // No document selected: no mail, the publish action says why.
    ui.Clear();
    button->click();
    EXPECT_TRUE(ui.MessageTexts().contains("Mail links:\rgeen records geselecteerd"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(sent.isEmpty());

    Dataset& ds = form->Datamodule()->QueryTavo;
    auto* grid = form->findChild<TDBGrid*>("DBGrid1");
    ASSERT_TRUE(ds.Locate("nummer", "000001"));
    grid->SetCurrentRowSelected(true);
    TDBGrid* contactGrid = contacts->Grid();
    ASSERT_TRUE(contactGrid->DataSet() && contactGrid->DataSet()->RecordCount() > 0);
    contactGrid->DataSet()->First();
    contactGrid->SetCurrentRowSelected(true);
    QFile::remove(TPaths(ProgramSettings()).GetTempHtmlRoot() + "temp.html");
    for (const auto& run : {std::function<void()>([&] { button->click(); }),
                            std::function<void()>([&] { third->trigger(); })}) {
        ui.Clear();
        const qsizetype before = sent.size();
        run();
        QApplication::processEvents();
        ASSERT_EQ(sent.size(), before + 1) << ui.MessageTexts().join('|').toStdString();
        EXPECT_FALSE(sent.last().to.isEmpty());
        EXPECT_TRUE(ui.MessageTexts().join('|').contains("er wordt nu een Mail gegenereerd"));
        const QString page = read(TPaths(ProgramSettings()).GetTempHtmlRoot() + "temp.html");
        EXPECT_TRUE(page.contains("Ontvangstbevestiging aanvraag omgevingsvergunning"));
        EXPECT_EQ(QApplication::clipboard()->text().remove('\r'), QString(page).remove('\r').trimmed());
    }
    form->close();
}

// "Webmenu": the site's page of the searched theme in the main browser, the
// site's root for a theme the web menu does not have.
TEST_F(PortalSelectionTest, WebmenuOpensTheSitesPageOfTheSearchedTheme)
{
    sandbox.writeFile(QString("Tavodrive/Tekst/%1/menuacces.txt").arg(kProject),
                      "Ontwerp\r\n\tVergunning\r\nUitvoering\r\n\tInstallaties\r\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* publishing = form->findChild<TPortalPublishing*>("PortalPublishing");
    ASSERT_NE(publishing, nullptr);
    // The menu with its commands, for a look by eye.
    if (auto* menu = form->menuBar()->findChild<QMenu*>("MenuPortal")) {
        EXPECT_TRUE(menu->actions().contains(publishing->ActionWebThemeShow));
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        tavotest::saveScreenshot(*menu, "portal-menu");
        menu->hide();
    }
    auto* search = form->findChild<QComboBox*>("ComboboxTextSearch");
    ASSERT_NE(search, nullptr);
    search->setEditText("vergunning");
    const QString address = publishing->WebThemeShow();
    EXPECT_TRUE(address.endsWith("/1001/ontwerp/vergunning/index.html")) << address.toStdString();
    EXPECT_EQ(form->BrowserPage().UrlBox()->currentText(), address);
    search->setEditText("bestaatniet");
    EXPECT_TRUE(publishing->WebThemeShow().endsWith("/1001/"));
    form->close();
}

// "Panorama": the frame template of the network settings downloaded beside
// the record's published files and filled from the row; no template set
// writes nothing, a template that cannot be fetched says so.
TEST_F(PortalSelectionTest, PanoramaFrameOfTheCurrentDocumentFromTheTemplateAddress)
{
    const QString root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
    const QString http = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
    if (root.isEmpty() || http.isEmpty())
        GTEST_SKIP() << "no HTTP test server";
    const QString name = QString("panorama-%1.html").arg(QCoreApplication::applicationPid());
    QFile templ(root + "/" + name);
    ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
    templ.write("<iframe title=\"#BETR#\" src=\"/#PRNR#/docs/#DOCID#.jpg\"></iframe>\n");
    templ.close();
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* publishing = form->findChild<TPortalPublishing*>("PortalPublishing");
    ASSERT_NE(publishing, nullptr);
    ASSERT_TRUE(form->Streams()->SetTab("Ingekomen"));
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Locate("nummer", "000001"));
    const QString target = web() + "1001b000001__panoramaframe.html";

    EXPECT_TRUE(publishing->PanoramaContainerCreate().isEmpty()); // no template set
    EXPECT_FALSE(QFile::exists(target));

    const QString ini = sandbox.tavodrive() + "/Appdata/netwtavo.ini";
    QFile settings(ini);
    ASSERT_TRUE(settings.open(QIODevice::Append));
    settings.write(("\r\n[wwwtemplates]\r\npanoramaframe=" + http + "bestaatniet.html\r\n").toUtf8());
    settings.close();
    ui.Clear();
    EXPECT_TRUE(publishing->PanoramaContainerCreate().isEmpty());
    EXPECT_TRUE(ui.MessageTexts().contains("Create Panorama Container failed"));

    sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini", read(ini).replace("bestaatniet.html", name).toUtf8());
    QAction* panorama = publishing->ActionPanorama;
    ASSERT_NE(panorama, nullptr);
    panorama->trigger();
    const QString page = read(target);
    ASSERT_FALSE(page.isEmpty()) << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(page.contains("title=\"Ontvangstbevestiging aanvraag omgevingsvergunning\""))
        << page.toStdString();
    EXPECT_TRUE(page.contains("src=\"/1001/docs/")) << page.toStdString();
    EXPECT_FALSE(page.contains("#DOCID#"));
    QFile::remove(root + "/" + name);
    form->close();
}

// The web index's own publishing: "Publiceren" of its popup opens the
// publication settings of the project (cancelled: nothing queued),
// "Webindex publiceren" queues the theme pages of its selected items, and
// "Publicatie preview" shows the selection's preview in the browser.
TEST_F(PortalSelectionTest, WebIndexPublishingAndThePreviewOfTheSelection)
{
    sandbox.writeFile(QString("Tavodrive/Tekst/%1/menuacces.txt").arg(kProject),
                      "Ingekomen\r\n\tVergunning\r\n\tConstructie\r\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* publishing = form->findChild<TPortalPublishing*>("PortalPublishing");
    ASSERT_NE(publishing, nullptr);
    ui.AnswerMessage(mrYes);
    form->findChild<QAction*>("ActionVTnavLoadMenuaccesTxt")->trigger();
    TLinkTree& index = form->Portal().WebIndex().tree;
    ASSERT_FALSE(index.isEmpty());

    QAction* publish = form->findChild<QAction*>("ActionVTnavPublish");
    ASSERT_NE(publish, nullptr);
    bool inPopup = false;
    for (QObject* holder : publish->associatedObjects())
        inPopup = inPopup || qobject_cast<QMenu*>(holder);
    EXPECT_TRUE(inPopup);
    // It follows the user's publishing right; granted here, since the
    // wiring is what counts.
    EXPECT_EQ(publish->isEnabled(), ProgramSettings().ThisUser.Get().PublishEnabled());
    publish->setEnabled(true);
    int settingsShown = 0;
    auto* timer = new QTimer(form);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, form, [&settingsShown] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++settingsShown;
            dialog->reject();
        }
    });
    timer->start();
    publish->trigger();
    timer->stop();
    EXPECT_EQ(settingsShown, 1);
    EXPECT_TRUE(uploadTargets(startup).isEmpty()) << uploadTargets(startup).join(' ').toStdString();

    // Only "Vergunning" selected: its page alone, with its letter.
    for (TVTNode* node = index.firstNode(); node; node = TLinkTree::nextNode(node))
        index.setSelected(node, VTNodeField(index, node, kFieldTitle) == "Vergunning");
    EXPECT_EQ(publishing->PublishNavigator(), 1);
    const QStringList targets = uploadTargets(startup);
    EXPECT_TRUE(targets.contains("ingekomen/vergunning/index.html")) << targets.join(' ').toStdString();
    EXPECT_FALSE(targets.contains("ingekomen/constructie/index.html"));
    EXPECT_TRUE(read(web() + "ingekomen$vergunning$index.html").contains("Ontvangstbevestiging"));

    ASSERT_TRUE(form->Streams()->SetTab("Uitgegaan"));
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Locate("nummer", "000001"));
    form->findChild<TDBGrid*>("DBGrid1")->SetCurrentRowSelected(true);
    publishing->ActionPublishPreview->trigger();
    EXPECT_TRUE(read(TPaths(ProgramSettings()).GetMyTempDir() + "preview.html")
                    .contains("Voorlopig ontwerp woonhuis"));
    EXPECT_TRUE(form->BrowserPage().UrlBox()->currentText().endsWith("preview.html"))
        << form->BrowserPage().UrlBox()->currentText().toStdString();
    form->close();
}

// "Edit Home": a project without a logo gets the templates' default logo;
// the dialog shows the project; OK queues the logo, Cancel nothing.
TEST_F(PortalSelectionTest, EditHomeStartsFromTheDefaultLogoAndQueuesTheHomeFiles)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* publishing = form->findChild<TPortalPublishing*>("PortalPublishing");
    ASSERT_NE(publishing, nullptr);
    const QString templates = LocalPath(TPaths(ProgramSettings()).GetRootTemplatesWww());
    ASSERT_TRUE(QDir().mkpath(templates));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    ASSERT_TRUE(logo.save(templates + "/projectlogo.jpg", "JPG"));

    QString caption, subtitle;
    bool accept = false;
    auto* timer = new QTimer(form);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, form, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle();
            if (auto* edit = dialog->findChild<QLineEdit*>("EditSubtitle"))
                subtitle = edit->text();
            tavotest::saveScreenshot(*dialog, "edit-home");
            accept ? dialog->accept() : dialog->reject();
        }
    });
    timer->start();
    EXPECT_TRUE(publishing->PublishHomepageEdit().isEmpty());
    EXPECT_EQ(caption, QString("Edit %1: projectlogo.jpg").arg(kProject));
    EXPECT_EQ(subtitle, QString("%1 - TAVO").arg(kProject));
    EXPECT_TRUE(QImage(web() + "projectlogo.jpg").size() == QSize(40, 20));
    EXPECT_TRUE(uploadTargets(startup).isEmpty());

    accept = true;
    publishing->ActionPublishHomePageEdit->trigger();
    timer->stop();
    EXPECT_TRUE(uploadTargets(startup).contains("projectlogo.jpg"))
        << uploadTargets(startup).join(' ').toStdString();
    EXPECT_FALSE(uploadTargets(startup).contains("panorama.jpg")); // the project has none
    form->close();
}

// The web index's page commands: "CreatewebnavVT" makes an empty web index
// from the used themes (no publishing for a user who may not publish),
// "Zijmenu maken" puts the side menu of its menus into the work memo and
// "VTnavToBSmenu" saves the navigation bar page.
TEST_F(PortalSelectionTest, WebIndexSideMenuNavigationBarAndMenuFromTheThemes)
{
    sandbox.writeFile("Tavodrive/Templates/www/#indexleft.html", "<nav>\n#UNNUMBEREDLIST#\n</nav>\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* publishing = form->findChild<TPortalPublishing*>("PortalPublishing");
    ASSERT_NE(publishing, nullptr);
    TLinkTree& index = form->Portal().WebIndex().tree;
    ASSERT_TRUE(index.isEmpty());
    for (QAction* a : {publishing->ActionVTnav2Indexleft, publishing->ActionVTnavToBSmenu,
                       publishing->ActionVTnavCreate}) {
        bool inPopup = false;
        for (QObject* holder : a->associatedObjects())
            inPopup = inPopup || qobject_cast<QMenu*>(holder);
        EXPECT_TRUE(inPopup) << a->text().toStdString();
    }

    ui.Clear();
    EXPECT_FALSE(publishing->VTnavCreate());
    ASSERT_FALSE(index.isEmpty()) << ui.MessageTexts().join('|').toStdString();
    EXPECT_FALSE(ui.MessageTexts().contains("Publiceren ?")); // the demo user may not publish
    QStringList titles;
    for (TVTNode* node = index.firstNode(); node; node = TLinkTree::nextNode(node))
        titles << VTNodeField(index, node, kFieldTitle);
    EXPECT_TRUE(titles.join('|').contains("Vergunning")) << titles.join('|').toStdString();
    // Its first menu page is shown, as a double click would.
    TVTNode* first = index.firstNode();
    while (first && first->level() < 1)
        first = TLinkTree::nextNode(first);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(form->BrowserPage().UrlBox()->currentText(), VTNodeField(index, first, kFieldLink));

    const QString side = publishing->VTnav2Indexleft();
    EXPECT_TRUE(side.startsWith("<nav>")) << side.toStdString();
    EXPECT_TRUE(side.contains("navbar-nav")) << side.toStdString();
    EXPECT_FALSE(side.contains("#UNNUMBEREDLIST#"));
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("Memo1")->toPlainText(), QString(side).remove('\r'));
    EXPECT_FALSE(QFile::exists(web() + "indexleft.html")); // not saved

    ui.Clear();
    EXPECT_TRUE(publishing->IndexNavbarCreate().isEmpty()); // no template
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("#indexnavbar.html"));
    sandbox.writeFile("Tavodrive/Templates/www/#indexnavbar.html", "<div>#UL_CLASS=\"NAVBAR-NAV\"#</div>\n");
    const QString bar = publishing->IndexNavbarCreate();
    ASSERT_EQ(LocalPath(bar), web() + "indexnavbar.html");
    const QString page = read(bar);
    EXPECT_TRUE(page.contains("<ul")) << page.toStdString();
    EXPECT_FALSE(page.contains("#UL_CLASS"));

    // a side menu that does not reach the server is not told as published
    ProgramSettings().ThisUser.Edit()->MyFtpSite = "127.0.0.1:1";
    ProgramSettings().ThisUser.Edit()->MyFtpPassword = "x";
    ui.Clear();
    ui.AnswerMessage(mrOk);
    EXPECT_FALSE(publishing->VTnavCreate());
    EXPECT_TRUE(ui.MessageTexts().contains("Publiceren ?")) << ui.MessageTexts().join('|').toStdString();
    EXPECT_FALSE(ui.MessageTexts().contains("Finished publishing IndexLeft"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(ui.MessageTexts().contains("Publiceren van IndexLeft niet gelukt"));
    form->close();
}

// On the drawings stream the theme page of the current drawing's author
// takes the author's logo along.
TEST_F(PortalSelectionTest, DrawingsThemePageQueuesTheAuthorsLogo)
{
    sandbox.writeFile(QString("Tavodrive/Publ/%1/Tekeningen/PK/logoh.jpg").arg(kProject), "jpg");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_TRUE(form->Streams()->SetTab("Tekeningen"));
    QApplication::processEvents();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active() && ds.RecordCount() > 0);
    ds.First();
    ASSERT_EQ(ds.FieldText("aut"), "PK");
    form->findChild<QAction*>("ActionPublishCurrentTheme")->trigger();
    QApplication::processEvents();
    const QStringList targets = uploadTargets(startup);
    EXPECT_TRUE(targets.contains("tekeningen/pk/logoh.jpg")) << targets.join(' ').toStdString();
    EXPECT_TRUE(targets.contains("tekeningen/pk/index.html")) << targets.join(' ').toStdString();
    form->close();
}

// "RSS van geadresseerde": the feed of every letter to the current row's
// addressee, the grid left on those letters, all selected, with the search
// box and the filter switch saying so; the feed goes to the upload list
// only when the user agrees.
TEST_F(PortalSelectionTest, AddresseeFeedLeavesTheGridOnTheAddresseesLetters)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* publishing = form->findChild<TPortalPublishing*>("PortalPublishing");
    ASSERT_NE(publishing, nullptr);
    ASSERT_TRUE(form->Streams()->SetTab("Uitgegaan"));
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    const int all = ds.RecordCount();
    ds.First();
    while (!ds.Eof() && ds.FieldText("aan").trimmed().isEmpty())
        ds.Next();
    ASSERT_FALSE(ds.Eof());
    const QString aan = ds.FieldText("aan");
    auto* grid = form->findChild<TDBGrid*>("DBGrid1");

    for (const int answer : {mrNo, mrYes}) {
        ui.Clear();
        ui.AnswerMessage(answer);
        const QString file = publishing->SortedRSS2Files();
        ASSERT_FALSE(file.isEmpty()) << ui.MessageTexts().join('|').toStdString();
        EXPECT_TRUE(read(file).contains("<rss version=\"2.0\"")) << file.toStdString();
        EXPECT_TRUE(ds.Filtered());
        ASSERT_GT(ds.RecordCount(), 0);
        EXPECT_LE(ds.RecordCount(), all);
        for (ds.First(); !ds.Eof(); ds.Next())
            EXPECT_EQ(ds.FieldText("aan"), aan);
        EXPECT_EQ(grid->SelectedCount(), ds.RecordCount());
        EXPECT_EQ(form->findChild<QComboBox*>("ComboboxTextSearch")->currentText(), aan);
        EXPECT_TRUE(form->findChild<QAction*>("ActionFilterSwitch")->isChecked());
        EXPECT_TRUE(ui.MessageTexts().join('|').contains(" geschreven. Ook publiceren ?"))
            << ui.MessageTexts().join('|').toStdString();
        const QStringList targets = uploadTargets(startup);
        if (answer == mrYes)
            EXPECT_EQ(targets, QStringList{QFileInfo(LocalPath(file)).fileName()});
        else
            EXPECT_FALSE(targets.contains(QFileInfo(LocalPath(file)).fileName()));
        ds.First();
    }
    form->close();
}
