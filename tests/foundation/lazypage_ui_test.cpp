#include "foundation/lazypage_ui.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace tavo;

namespace {

// A tab widget whose second page is made when it is first shown; the page
// holds a label and a label its builder hides.
struct LazyTabs
{
    QTabWidget tabs;
    TLazyPage* page = nullptr;
    int builds = 0;

    LazyTabs()
    {
        tabs.addTab(new QLabel(QStringLiteral("eerste")), QStringLiteral("Eerste"));
        page = new TLazyPage([this](QWidget* p) {
            ++builds;
            auto* layout = new QVBoxLayout(p);
            auto* shown = new QLabel(QStringLiteral("inhoud"), p);
            shown->setObjectName(QStringLiteral("Shown"));
            layout->addWidget(shown);
            auto* hidden = new QLabel(QStringLiteral("verborgen"), p);
            hidden->setObjectName(QStringLiteral("Hidden"));
            hidden->hide();
            layout->addWidget(hidden);
        });
        tabs.addTab(page, QStringLiteral("Tweede"));
        tabs.resize(300, 200);
    }
    QLabel* label(const char* name) const { return page->findChild<QLabel*>(QString::fromLatin1(name)); }
};

TEST(LazyPage, MadeOnceWhenFirstShownWithItsWidgetsShownAndLaidOut)
{
    LazyTabs t;
    t.tabs.show();
    QApplication::processEvents();
    // The window is shown on its first page: the second is not made.
    EXPECT_EQ(t.builds, 0);
    EXPECT_FALSE(t.page->IsBuilt());
    EXPECT_EQ(t.label("Shown"), nullptr);

    t.tabs.setCurrentWidget(t.page);
    QApplication::processEvents();
    EXPECT_EQ(t.builds, 1);
    ASSERT_NE(t.label("Shown"), nullptr);
    EXPECT_TRUE(t.label("Shown")->isVisible());
    EXPECT_GT(t.label("Shown")->width(), 0);
    // What the builder hid stays hidden.
    EXPECT_FALSE(t.label("Hidden")->isVisible());

    // Shown again, or asked for: not made twice.
    t.tabs.setCurrentIndex(0);
    t.tabs.setCurrentWidget(t.page);
    t.page->Ensure();
    EXPECT_EQ(t.builds, 1);
}

TEST(LazyPage, AskedForBeforeItIsShown)
{
    LazyTabs t;
    // Asked for while nothing shows: made, and its widgets show with the page.
    t.page->Ensure();
    EXPECT_EQ(t.builds, 1);
    ASSERT_NE(t.label("Shown"), nullptr);
    t.tabs.show();
    t.tabs.setCurrentWidget(t.page);
    QApplication::processEvents();
    EXPECT_EQ(t.builds, 1);
    EXPECT_TRUE(t.label("Shown")->isVisible());
    EXPECT_FALSE(t.label("Hidden")->isVisible());
}

// Other parts add to a page through WhenBuilt: before the build they wait
// for it and see its widgets; afterwards they run at once. A part added by
// the builder itself runs once the build is done, not half-way.
TEST(LazyPage, WhatOthersAddWaitsForTheBuild)
{
    QStringList seen;
    const auto note = [&seen](const char* who) {
        return [&seen, who](QWidget* page) {
            seen << QString::fromLatin1(who) + (page->findChild<QLabel*>(QStringLiteral("Done")) ? "+" : "-");
        };
    };
    TLazyPage* page = nullptr;
    page = new TLazyPage([&](QWidget* p) {
        page->WhenBuilt(note("inner"));
        auto* done = new QLabel(QStringLiteral("klaar"), p);
        done->setObjectName(QStringLiteral("Done"));
    });
    std::unique_ptr<QWidget> owner(page);
    page->WhenBuilt(note("before"));
    EXPECT_TRUE(seen.isEmpty()) << "nothing is made for a waiting part";
    page->Ensure();
    EXPECT_EQ(seen, (QStringList{"before+", "inner+"}));
    page->WhenBuilt(note("after"));
    EXPECT_EQ(seen.last(), "after+");
    page->Ensure();
    EXPECT_EQ(seen.size(), 3) << "each part runs once";
}

// A memo on a page the user has not opened: the memo whose lines wait for
// their layout until it shows must look and scroll exactly as one that laid
// out every line as it came, however the lines and the showing interleave.
struct MemoTabs
{
    QTabWidget tabs;
    QPlainTextEdit* memo = new QPlainTextEdit;

    explicit MemoTabs(bool layOutWhenShown)
    {
        tabs.addTab(new QLabel(QStringLiteral("eerste")), QStringLiteral("Eerste"));
        memo->setReadOnly(true);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        tabs.addTab(memo, QStringLiteral("Memo"));
        tabs.resize(320, 160);
        if (layOutWhenShown)
            LayOutMemoWhenShown(memo);
        tabs.show();
    }
    void showMemo(bool on)
    {
        tabs.setCurrentIndex(on ? 1 : 0);
        QApplication::processEvents();
    }
};

TEST(LazyPage, MemoFilledWhileHiddenShowsAsIfLaidOutLineByLine)
{
    const auto lines = [](MemoTabs& t, int from, int count) {
        for (int i = from; i < from + count; ++i)
            t.memo->appendPlainText(i == from + 2 ? QString(300, QLatin1Char('w')) // widest, soon out of view
                                                  : QStringLiteral("regel %1").arg(i));
    };
    using Step = std::function<void(MemoTabs&)>;
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const Step hidden40 = [&](MemoTabs& t) { lines(t, 0, 40); };
    const Step show = [](MemoTabs& t) { t.showMemo(true); };
    const Step hide = [](MemoTabs& t) { t.showMemo(false); };
    const Step more30 = [&](MemoTabs& t) { lines(t, 100, 30); };
    const Step replaced = [](MemoTabs& t) {
        t.memo->setPlainText(QStringLiteral("een\ntwee\n") + QString(200, 'm'));
    };
    const std::vector<Case> cases = {
        {"filled while hidden", {hidden40, show}},
        {"filled while shown, more while hidden", {show, hidden40, hide, more30, show}},
        {"filled, shown, hidden, filled again", {hidden40, show, hide, more30, show}},
        {"text replaced while hidden", {hidden40, replaced, show}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoTabs plain(false), deferred(true);
        for (const Step& step : c.steps) {
            step(plain);
            step(deferred);
        }
        ASSERT_TRUE(deferred.memo->isVisible());
        EXPECT_EQ(deferred.memo->toPlainText(), plain.memo->toPlainText());
        EXPECT_EQ(deferred.memo->horizontalScrollBar()->maximum(),
                  plain.memo->horizontalScrollBar()->maximum());
        EXPECT_GT(plain.memo->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(deferred.memo->verticalScrollBar()->maximum(), plain.memo->verticalScrollBar()->maximum());
        EXPECT_EQ(deferred.memo->verticalScrollBar()->value(), plain.memo->verticalScrollBar()->value());
        EXPECT_EQ(deferred.memo->cursorRect(), plain.memo->cursorRect());
        EXPECT_EQ(deferred.memo->grab().toImage(), plain.memo->grab().toImage());
        // Scrolled to the far right, the widest line shows the same in both.
        for (MemoTabs* t : {&plain, &deferred}) {
            t->memo->verticalScrollBar()->setValue(0);
            t->memo->horizontalScrollBar()->setValue(t->memo->horizontalScrollBar()->maximum());
        }
        EXPECT_EQ(deferred.memo->grab().toImage(), plain.memo->grab().toImage());
    }
}

} // namespace
