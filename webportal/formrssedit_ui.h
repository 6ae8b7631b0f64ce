#pragma once

// "Nieuws Edit": the small stay-on-top dialog in which the user edits one
// item of the collection or the web index: title, link, date and the
// description, an HTML fragment. Its popup menu inserts item placeholders,
// Bootstrap blocks and cards, lists, bold text and line breaks, turns a video
// watch link into a direct autoplay link and finds an unbalanced ">".

#include <QDialog>

#include <functional>

class QAction;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace tavo {

struct TOutsideAddresses;

class TFormRSSEdit : public QDialog
{
    Q_OBJECT
public:
    // `addresses` gives the video platform's watch page (the direct link).
    explicit TFormRSSEdit(const TOutsideAddresses& addresses, QWidget* parent = nullptr);

    // Caption, title, description and link; the date is not used (callers
    // set DateTimePickerRSS themselves).
    void Fill(const QString& caption, const QString& title, const QString& date, const QString& link,
              const QString& description);

    // Inserts the text at the caret (the selection collapsed first).
    void InsertAtCaret(const QString& text);
    // Replaces the selection by the text.
    void ReplaceSelection(const QString& text);
    // The selected text of the memo with line ends as CR LF.
    QString SelectedText() const;
    // "Youtube DirectLink" on the link box.
    void YoutubeDirectLinkClick();
    // "MarkUnbalancedHtml": the caret to the last ">" without its "<".
    void MarkUnbalancedHtmlClick();
    // "Terugloop": word wrap of the memo.
    void SetWordWrap(bool on);

    QLineEdit* EditTitle = nullptr;
    QLineEdit* EditLink = nullptr;
    QPlainTextEdit* MemoDescription = nullptr;
    QDateTimeEdit* DateTimePickerRSS = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel
    QMenu* PopupMenu1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TOutsideAddresses& m_addresses;
    QAction* addAction(QMenu* menu, const QString& name, const QString& caption, const QString& hint,
                       const std::function<void()>& run);
};

} // namespace tavo
