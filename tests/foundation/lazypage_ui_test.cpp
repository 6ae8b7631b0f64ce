#include "foundation/lazypage_ui.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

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

} // namespace
