#pragma once

// "Publicatie instellingen": the publication settings of the current
// project's site (ThisPubl, "tavopubl.ini") and the two pictures of its
// portal, the project logo "projectlogo.jpg" and the front-page panorama
// "panorama.jpg", both in the project's publication folder.
//
// A picture opened into the form is written to the project on OK unless it
// was saved through its own save action first; Cancel changes nothing.
// Pictures are written in the format their file name's extension names.

#include <QDialog>
#include <QImage>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tavo {

class TProgramSettings;

class TFormPubl : public QDialog
{
    Q_OBJECT
public:
    // Shows and stores the publication settings of `settings` (ThisPubl).
    explicit TFormPubl(TProgramSettings& settings, QWidget* parent = nullptr);

    // The folders the form works on: the project's publication folder and
    // the temporary HTML folder whose pictures a project without its own
    // gets. Both default to the current project's (Windows form is fine).
    void SetFolders(const QString& publFolder, const QString& tempHtmlFolder);
    QString PublFolder() const { return m_publFolder; }

    // Fills the form: pictures and settings of the project.
    void FormShow();
    // On OK: writes changed pictures and the settings; false (the dialog
    // stays open, nothing of the settings written) when a picture cannot be
    // written.
    bool FormClose(int result);

    QString LogoFileName() const;
    QString PanoramaFileName() const;
    bool LogoChanged() const { return m_logoChanged; }
    bool PanoramaChanged() const { return m_panoramaChanged; }
    const QImage& Logo() const { return m_logo; }
    const QImage& PanoramaImage() const { return m_panorama; }

    // The item index of a radio group (-1 when none is chosen).
    static int GroupIndex(const QButtonGroup* group);
    static void SetGroupIndex(QButtonGroup* group, int index);

    QLineEdit* EditTitle = nullptr;
    QLineEdit* EditSubtitle = nullptr;
    QLineEdit* EditCustomerWebsite = nullptr;
    QButtonGroup* GroupStartpage = nullptr;
    QButtonGroup* GroupSitemap = nullptr;
    QButtonGroup* GroupMenuItems = nullptr;
    QButtonGroup* GroupLock = nullptr;
    QLabel* PrLogo = nullptr;
    QLabel* Panorama = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QAction* DlgPanoramaOpen = nullptr;
    QAction* DlgPanoramaSave = nullptr;
    QAction* DlgPrLogoOpen = nullptr;
    QAction* DlgPrLogoSave = nullptr;

    // The status texts of the radio groups' items.
    static QString StatusText(int group, int index);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* addGroup(QWidget* parent, const QString& objectName, const QString& caption,
                           const QString& hint, const QStringList& items, int groupNumber);
    void openPicture(bool logo);
    void savePicture(bool logo);
    void loadProjectPicture(bool logo);
    void showPictures();
    QString iniFileName() const;

    QString m_publFolder;
    TProgramSettings& m_settings;
    QString m_tempHtmlFolder;
    QImage m_logo;
    QImage m_panorama;
    bool m_logoChanged = false;
    bool m_panoramaChanged = false;
};

// Shows the dialog for the current project; true when closed with "Update".
bool ShowPublicationSettings(TProgramSettings& settings, QWidget* parent);

} // namespace tavo
