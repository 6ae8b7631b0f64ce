#pragma once

// The PDF preview of the drawing register's left pane: the pages of one
// file drawn by poppler, page by page, with the page number ("Nr/Van") and
// the three turn buttons ("L", "T", "R").

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tavo {

class TPdfPreview : public QWidget
{
    Q_OBJECT
public:
    explicit TPdfPreview(QWidget* parent = nullptr);
    ~TPdfPreview() override;

    // Shows the first page of the file; another file than a PDF, or a file
    // that cannot be read, shows its name and hides the turn buttons. The
    // file is read into memory, so it is never held open.
    void LoadFile(const QString& AFile);
    // Lets go of the file (nothing shown).
    void Clear();
    void ShowPage(int AIndex);
    QString File() const { return m_file; }
    int PageCount() const { return m_pages; }
    int CurrentPage() const { return m_page; }
    // The turn buttons shown or hidden.
    void PdfRotatevisible(bool AVisible);
    // The turn buttons usable or not; `AHint` says why not.
    void SetRotateEnabled(bool AEnabled, const QString& AHint);

    // The zoom of the pages, in the PDF viewers' parameter form: "" and
    // "#zoom=FitH" fit the width, "#zoom=100,..." shows the page at its
    // size, "#zoom=FitV" fits the height, "#zoom=Fit" and "#zoom=FitB" the
    // whole page.
    QString ZoomParams() const;
    void SetZoomParams(const QString& AParams);
    // The scale of a page of `points` for the zoom in a view of `view`
    // pixels: pixels per point.
    static double ZoomScale(const QString& AParams, QSizeF points, QSize view, double screenDpi);

    QLabel* LabelNrOf = nullptr;
    QLabel* Page = nullptr;
    QComboBox* PDFbrowserCmbBoxParams = nullptr;

signals:
    // A turn asked with a button: 1 right, 2 half, 3 left.
    void rotate(int ACode);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_file;
    QByteArray m_data;
    int m_pages = 0;
    int m_page = 0;
    QScrollArea* m_scroll = nullptr;
    QList<QPushButton*> m_turns;
};

} // namespace tavo
