/*
 * Builds the dialog that sends a list of files to a server folder and logs the result.
 * PublishToFTP hands over the account and folder, AddFile fills the list, and Publiceer then sends
 * what the widgets hold at that moment. The list box and folder edit are themselves the state, so
 * the user's changes count.
 */
#include "contactmanager/formftp_ui.h"

#include "contactmanager/contactpublish.h"

#include "foundation/shell.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo {

TFormFTP::TFormFTP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormFTP"));
    setWindowTitle(QStringLiteral("Publiceren"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    form->addRow(QStringLiteral("Server:"), Label1);
    EditFTPdir = new QLineEdit(this);
    EditFTPdir->setObjectName(QStringLiteral("EditFTPdir"));
    EditFTPdir->setToolTip(QStringLiteral("Serverlocatie"));
    form->addRow(QStringLiteral("Map:"), EditFTPdir);
    layout->addLayout(form);
    ListBoxFilenames = new QListWidget(this);
    ListBoxFilenames->setObjectName(QStringLiteral("ListBoxFilenames"));
    ListBoxFilenames->setToolTip(QStringLiteral("Te versturen bestanden"));
    ListBoxFilenames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBoxFilenames->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* remove = new QAction(QStringLiteral("&Wis uit verzendlijst"), ListBoxFilenames);
    ListBoxFilenames->addAction(remove);
    // Deleting a list item also takes it out of its list box; selectedItems returns a separate
    // list, so the loop is undisturbed.
    connect(remove, &QAction::triggered, this, [this] { qDeleteAll(ListBoxFilenames->selectedItems()); });
    connect(ListBoxFilenames, &QListWidget::itemDoubleClicked, this,
            [](QListWidgetItem* item) { ShellOpen(item->text()); });
    layout->addWidget(ListBoxFilenames);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1, 1);
    ButtonPubliceer = new QPushButton(QStringLiteral("Publiceer"), this);
    ButtonPubliceer->setObjectName(QStringLiteral("ButtonPubliceer"));
    connect(ButtonPubliceer, &QPushButton::clicked, this, [this] { Publiceer(); });
    layout->addWidget(ButtonPubliceer);
    resize(560, 420);
}

void TFormFTP::PublishToFTP(const FtpAccount& account, const QString& AServerdir)
{
    // An open connection belongs to the previous account, so it is closed before the new one is
    // set.
    if (IdFTP1.Connected())
        IdFTP1.Disconnect();
    IdFTP1.SetAccount(account);
    Label1->setText(account.host + (account.useTls ? QStringLiteral(" (FTPS)") : QString()));
    // Only a starting value: Publiceer reads the edit again. The file list is left as it was.
    EditFTPdir->setText(AServerdir);
    Memo1->clear();
    Memo1->appendPlainText(QStringLiteral("Klik op publiceer.."));
}

void TFormFTP::AddFile(const QString& file)
{
    // Compares the whole text, so one file written as two different paths gets two entries.
    if (ListBoxFilenames->findItems(file, Qt::MatchExactly).isEmpty())
        ListBoxFilenames->addItem(file);
}

bool TFormFTP::Publiceer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Memo1->clear();
    QStringList files;
    // The names are copied first, so list changes made while events are processed below don't
    // alter this run.
    for (int i = 0; i < ListBoxFilenames->count(); ++i)
        files << ListBoxFilenames->item(i)->text();
    const bool ok = PublishContactFiles(IdFTP1, EditFTPdir->text(), files, [this](const QString& line) {
        Memo1->appendPlainText(line);
        // Lets the new line appear before PublishContactFiles returns.
        QApplication::processEvents();
    });
    QApplication::restoreOverrideCursor();
    return ok;
}

QStringList TFormFTP::StatusLines() const
{
    // An empty memo gives one empty string, not an empty list.
    return Memo1->toPlainText().split(QLatin1Char('\n'));
}

} // namespace tavo
