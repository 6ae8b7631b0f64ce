#include "mainwindow/textsearchbar_ui.h"

#include "database/textsearch.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace tavo {

namespace {

QAction* command(QObject* parent, const char* name, const QString& text, const QString& hint)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

} // namespace

TTextSearchBar::TTextSearchBar(const TTextSearchBarParts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    TTextSearch& search = *parts.search;
    QComboBox* box = parts.box;
    QWidget* panel = box->parentWidget();

    box->setMaxVisibleItems(20);
    box->setToolTip(QStringLiteral("OF=Zoekterm1,Zoekterm2 EN=zoekterm1 Zoekterm2"));
    box->lineEdit()->installEventFilter(this);
    box->installEventFilter(this);

    ActionFilterSwitch = command(this, "ActionFilterSwitch", QStringLiteral("Filter"),
                                 QStringLiteral("Schakel hier ingestalde filter aan/uit"));
    // Short hint on the pointer, the long one in the status bar.
    ActionFilterSwitch->setToolTip(QStringLiteral("filterschakelaar"));
    ActionFilterSwitch->setCheckable(true);
    connect(ActionFilterSwitch, &QAction::triggered, this,
            [&search](bool on) { search.ActionFilterSwitchExecute(on); });

    ActionFilterColumn = command(this, "ActionFilterColumn", QStringLiteral("Filter Kolom"),
                                 QStringLiteral("Filter de kolom op de waarde van het huidige record"));
    connect(ActionFilterColumn, &QAction::triggered, this, [&search] { search.ActionFilterColumnExecute(); });
    ActionFilterEdit = command(this, "ActionFilterEdit", QStringLiteral("FilterEdit"),
                               QStringLiteral("Het filter met de hand aanpassen"));
    connect(ActionFilterEdit, &QAction::triggered, this, [&search] { search.ActionFilterEditExecute(); });
    PasteToTextSearch = command(this, "PasteToTextSearch", QStringLiteral("Plak Tavolink en zoek"),
                                QStringLiteral("Zoek op de naam van de link op het klembord"));
    connect(PasteToTextSearch, &QAction::triggered, this,
            [&search] { search.PasteToTextSearch(QGuiApplication::clipboard()->text()); });
    ActionCopyToClipboard = command(this, "ActionCopyToClipboard", QStringLiteral("Copy Tekst"),
                                    QStringLiteral("Kopieer de selectie en zoek erop"));
    connect(ActionCopyToClipboard, &QAction::triggered, this, [this] { ActionCopyToClipboardExecute(); });
    ActionVTFilterImport = command(this, "ActionVTFilterImport", QStringLiteral("Filter naar collectie"),
                                   QStringLiteral("Zet de zoekopdracht als link in de collectie"));
    connect(ActionVTFilterImport, &QAction::triggered, this,
            [&search] { search.ActionVTFilterImportExecute(); });
    ActionVTFilterReplace =
        command(this, "ActionVTFilterReplace", QStringLiteral("Filter vervangen in collectie"),
                QStringLiteral("Vervang filter in collectie"));
    connect(ActionVTFilterReplace, &QAction::triggered, this,
            [&search] { search.ActionVTFilterReplaceExecute(); });
    ActionVerder = command(this, "ActionVerder", QStringLiteral("Verder"),
                           QStringLiteral("Volgende record in Tavodatagrid"));
    connect(ActionVerder, &QAction::triggered, this, [&search] { search.ActionVerderExecute(); });

    MenuFilter = new QMenu(panel);
    MenuFilter->setObjectName(QStringLiteral("MenuFilter"));
    MenuFilter->addActions({ActionFilterColumn, ActionFilterEdit});
    MenuFilter->addSeparator();
    MenuFilter->addActions({PasteToTextSearch, ActionCopyToClipboard});
    MenuFilter->addSeparator();
    MenuFilter->addActions({ActionVTFilterImport, ActionVTFilterReplace});
    MenuFilter->setToolTipsVisible(true);

    BtnFilter = new QToolButton(panel);
    BtnFilter->setObjectName(QStringLiteral("BtnFilter"));
    BtnFilter->setDefaultAction(ActionFilterSwitch);
    BtnFilter->setMenu(MenuFilter);
    BtnFilter->setPopupMode(QToolButton::MenuButtonPopup);
    BtnVerder = new QToolButton(panel);
    BtnVerder->setObjectName(QStringLiteral("BtnVerder"));
    BtnVerder->setDefaultAction(ActionVerder);
    if (auto* layout = qobject_cast<QBoxLayout*>(panel->layout())) {
        layout->addWidget(BtnFilter);
        layout->addWidget(BtnVerder);
    }

    connect(&search, &TTextSearch::filterSwitchShown, this, &TTextSearchBar::ShowFilterSwitch);
    connect(&search, &TTextSearch::textHintChanged, box->lineEdit(), &QLineEdit::setPlaceholderText);
}

void TTextSearchBar::ShowFilterSwitch(bool checked)
{
    const QSignalBlocker quiet(ActionFilterSwitch);
    ActionFilterSwitch->setChecked(checked);
}

void TTextSearchBar::ActionCopyToClipboardExecute()
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != m_parts.box && focused != m_parts.box->lineEdit()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(focused)) {
            const QString text = view->currentIndex().data().toString();
            if (!text.isEmpty())
                QGuiApplication::clipboard()->setText(text);
        } else {
            // Line and text editors copy their own selection.
            QMetaObject::invokeMethod(focused, "copy");
        }
    }
    QLineEdit* edit = m_parts.box->lineEdit();
    m_parts.box->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    edit->paste();
    m_parts.search->ComboboxTextSearchDblClick();
}

bool TTextSearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_parts.box->lineEdit() || watched == m_parts.box) {
        if (event->type() == QEvent::MouseButtonDblClick)
            m_parts.search->ComboboxTextSearchDblClick();
        else if (event->type() == QEvent::KeyPress)
            m_parts.search->ComboboxTextSearchKeyDown();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavo
