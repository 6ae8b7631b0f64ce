#include "foundation/menuvisibility_ui.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace tavo {

namespace {

// True when the action lives inside the form itself rather than in another
// window (a dialog) that merely has the form as its parent.
bool belongsToForm(const QAction* action, const QWidget* form)
{
    for (const QObject* o = action->parent(); o; o = o->parent()) {
        if (o == form)
            return true;
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow() &&
            !static_cast<const QWidget*>(o)->inherits("QMenu"))
            return false;
    }
    return false;
}

} // namespace

void SetMenuTag(QAction* action, int tag)
{
    if (action)
        action->setProperty(kMenuTagProperty, tag);
}

int MenuTag(const QAction* action)
{
    if (!action)
        return 0;
    const QVariant tag = action->property(kMenuTagProperty);
    return tag.isValid() ? tag.toInt() : 0;
}

void SetMenuVisibilityByTag(QWidget* form, int /*unused*/, int level)
{
    if (!form)
        return;
    const QList<QAction*> actions = form->findChildren<QAction*>();
    for (QAction* action : actions) {
        if (!belongsToForm(action, form))
            continue;
        const int tag = MenuTag(action);
        action->setVisible(tag == 0 || (level & tag) != 0);
    }
}

} // namespace tavo
