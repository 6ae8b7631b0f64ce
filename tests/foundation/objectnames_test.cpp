#include "foundation/objectnames.h"

#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

using tavo::FindChildrenNamed;

namespace {

QObject* child(QObject* parent, const char* name)
{
    auto* object = new QObject(parent);
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QTimer* timer(QObject* parent, const char* name)
{
    auto* object = new QTimer(parent);
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// One walk gives, for every name, what a search for that name alone gives,
// where names repeat at several depths and under objects of other types.
TEST(FindChildrenNamed, FindsWhatFindChildFindsForEachName)
{
    QObject root;
    QObject* a = child(&root, "a");
    timer(a, "deep");        // under the first child, one level down
    timer(a, "shallowLate"); // found under `a` before the later sibling's own
    child(&root, "notATimer");
    QObject* b = child(&root, "b");
    timer(b, "shallowLate");
    timer(&root, "deep"); // a direct child: found before the one under `a`
    timer(child(child(b, "b1"), "b2"), "onlyDeep");

    const QStringList names = {"deep", "shallowLate", "onlyDeep", "notATimer", "missing"};
    const QList<QObject*> found = FindChildrenNamed(&root, names, QTimer::staticMetaObject);
    ASSERT_EQ(found.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(found[i], root.findChild<QTimer*>(names[i])) << names[i].toStdString();
    EXPECT_NE(found[0], nullptr);
    EXPECT_EQ(found[0]->parent(), &root);
    EXPECT_EQ(found[1]->parent(), a);
    EXPECT_NE(found[2], nullptr);
    EXPECT_EQ(found[3], nullptr) << "objects of another type are passed over";
    EXPECT_EQ(found[4], nullptr);
    EXPECT_EQ(FindChildrenNamed(nullptr, names, QTimer::staticMetaObject),
              QList<QObject*>(names.size(), nullptr));
}

} // namespace
