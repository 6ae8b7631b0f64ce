#pragma once

// What the project selection and the handlers of the main query ask of the
// main window beyond the stream services (database/streamservices.h), the
// status services (database/statusservices.h) and the record's files
// (database/recordfileservices.h). The main window implements it; tests
// plug in fakes. Every call returns at once.

#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;

class ProjectServices
{
public:
    virtual ~ProjectServices() = default;

    // ---- the window ----
    // Brings the main window to the front and activates it.
    virtual void ActivateMainWindow() = 0;
    // PageControlMain: whether it is visible, focusing it (false when it
    // cannot take the focus) and how many list rows fit in its height.
    virtual bool PageControlMainVisible() const = 0;
    virtual bool FocusPageControlMain() = 0;
    virtual int PageControlMainListRows() const = 0;
    // The search label LabelZoek (the selected project's box text).
    virtual QString LabelZoek() const = 0;
    virtual void SetLabelZoek(const QString& text) = 0;

    // ---- storage locations ----
    virtual void ThisUserSetCloud(int index) = 0;
    // As ThisUserSetCloud, for a location that may be the one just set for
    // the current project: that one is not read (nor its files listed) again.
    virtual void ThisUserKeepCloud(int index) { ThisUserSetCloud(index); }
    // As ThisUserSetCloud, when the record's files have just been listed from
    // that location: they are not listed again.
    virtual void ThisUserSetCloudListed(int index) { ThisUserSetCloud(index); }
    virtual void CloudsSetEnabled() = 0;
    virtual int IsDocCloud(const QString& fileName) const = 0;
    // The server menu PopupMenuServer shown at the cloud button BtnCloud.
    virtual void PopupServerMenu() = 0;
    // The counts of open work in the status bar.
    virtual void TimerMijnTimerDo() = 0;

    // ---- the folder-source box CmbBoxFolderSource ----
    virtual QString FolderSourceText() const = 0;
    virtual bool FolderSourceIsFirstItem() const = 0;
    virtual void CmbBoxFolderSourceChange() = 0;

    // ---- the contacts panel ----
    // CheckBoxContact ("Alleen zoeken in gekozen project").
    virtual bool ContactOnlyThisProject() const = 0;
    virtual void CheckBoxContactClick() = 0;

    // ---- the main grid ----
    virtual bool GridHasFocus() const = 0;
    virtual bool GridEditorOpen() const = 0;
    // A key is held in the grid / Alt or Ctrl is down now.
    virtual bool AltOrCtrlDown() const = 0;
    virtual void ClearGridSortMark() = 0;
    virtual void ClearGridSelection() = 0;
    // The navigator DBNavigator1 is enabled; the check box CheckBoxShowrecord
    // ("Showrecords") is checked.
    virtual bool NavigatorEnabled() const = 0;
    virtual bool ShowRecordChecked() const = 0;
    // The filter switch action follows the query's filtered state.
    virtual void SetFilterActionChecked(bool checked) = 0;
    // The memo editor DBMemo1 bound to the main grid's data source and a
    // field ("" : none) and shown or hidden; PanelDBmemo follows it.
    virtual void BindMemo(const QString& fieldName, bool visible) = 0;
    virtual bool MemoVisible() const = 0;
    // Whether a row of the contact dataset passes the contact panel's own
    // check (beside the filter text).
    virtual bool ContactRowPasses(Dataset& dataset) = 0;
};

} // namespace tavo
