// The browser window on the real web engine, over pages of the test HTTP
// server: its own history, the address box's list and the PDF parameters.

#include "communication/formbrowser_ui.h"

#include "settings/globals.h"
#include "support/freshsettings.h"
#include "support/screenshot.h"
#include "support/webclick.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

using tavotest::waitUntil;

// Each test builds its own window, and the tests follow loading only through completed, which the
// navigateComplete handler overwrites with the latest address.
class FormBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
        root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
        // GTEST_SKIP returns from SetUp at once and the test body does not run, so no page is
        // written and no signal connected.
        if (base.isEmpty() || root.isEmpty())
            GTEST_SKIP() << "TAVO_TEST_HTTP_URL is not set: no test web server (run scripts/test)";
        tavotest::FreshProgramSettings();
        // The pages go straight into the server's root directory, so root + "/fa.html" on disk is
        // what base + "fa.html" fetches. No separator is added to base, so the variable has to end
        // in a slash.
        for (const char* name : {"fa", "fb", "fc", "fd"}) {
            QFile f(root + "/" + name + ".html");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral(
                        "<html><head><title>Venster %1</title></head><body><h2>Venster %1</h2></body></html>")
                        .arg(QString::fromLatin1(name))
                        .toUtf8());
        }
        QObject::connect(form.AdvWebBrowser1, &TWebBrowser::navigateComplete, &form,
                         [this](const QString& url) { completed = url; });
    }

    // Goes through the address box as a user would, typing and pressing Return. completed is not
    // cleared first, so name must differ from the page loaded last, or the wait ends at once.
    void open(const QString& name)
    {
        form.WebBrowserUrlCmbBox->lineEdit()->setText(base + name);
        QTest::keyClick(form.WebBrowserUrlCmbBox->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return completed.endsWith(name); })) << completed.toStdString();
    }

    QString base, root, completed;
    // Declared after completed and so destroyed before it: the handler connected in SetUp never
    // outlives the string it writes to.
    TFormBrowser form{ProgramSettings().ThisUser};
};

} // namespace

TEST_F(FormBrowserTest, BackTwiceThenANewPageLeavesTheFirstAndTheNew)
{
    form.BrowseUrl(base + "fa.html");
    ASSERT_TRUE(waitUntil([&] { return completed.endsWith("fa.html"); }));
    open("fb.html");
    open("fc.html");
    EXPECT_EQ(form.HistoryList, (QStringList{base + "fa.html", base + "fb.html", base + "fc.html"}));
    form.ActionWBBack->trigger();
    // Waiting between the two steps makes the second one start from fb, not from a page still
    // loading.
    ASSERT_TRUE(waitUntil([&] { return completed.endsWith("fb.html"); }));
    form.ActionWBBack->trigger();
    ASSERT_TRUE(waitUntil([&] { return completed.endsWith("fa.html"); }));
    EXPECT_EQ(form.HistoryIndex, 0);
    EXPECT_FALSE(form.ActionWBBack->isEnabled());
    // From index 0 of fa, fb, fc a new page drops everything after fa, leaving fa, fd.
    open("fd.html");
    EXPECT_EQ(form.HistoryList, (QStringList{base + "fa.html", base + "fd.html"}));
    EXPECT_EQ(form.WebBrowserUrlCmbBox->itemText(0), base + "fd.html");
    // Opening an address already visited makes it current without adding it.
    open("fa.html");
    EXPECT_EQ(form.HistoryList.size(), 2);
    EXPECT_EQ(form.HistoryIndex, 0);
    EXPECT_TRUE(waitUntil([&] { return form.PageTitle == "Venster fa"; }));
    QTest::qWait(500);
    tavotest::saveScreenshot(form, "formbrowser");
}

TEST_F(FormBrowserTest, AChosenPdfParameterReplacesTheOldOne)
{
    form.show();
    form.WebBrowserUrlCmbBox->setEditText(base + "tekening.pdf#zoom=Fit");
    form.WebbrowserCmbBoxParams->setCurrentText("#zoom=FitH");
    form.WebBrowserAddParameters(QString(), "#zoom=FitH");
    EXPECT_EQ(form.WebBrowserUrlCmbBox->currentText(), base + "tekening.pdf#zoom=FitH");
    // Checks the browser's address instead of completed, so the PDF, which SetUp does not create,
    // need not finish loading.
    EXPECT_TRUE(waitUntil([&] { return form.AdvWebBrowser1->URL() == base + "tekening.pdf#zoom=FitH"; }))
        << form.AdvWebBrowser1->URL().toStdString();
}
