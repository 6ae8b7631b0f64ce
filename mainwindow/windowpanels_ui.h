#pragma once

// The main window's layout as the stream features and the project selection
// see it: the stream label and stream actions, the pages and panels a stream
// shows or hides, the text-search box, the project box's neighbours, the
// grid's state and the memo editor. The window owns one and hands it out in
// place of itself.

#include "database/projectservices.h"
#include "database/streamservices.h"

namespace tavo {

class TFormPIndex;

class TWindowPanels : public StreamServices, public ProjectServices
{
public:
    explicit TWindowPanels(TFormPIndex& window) : m_w(window) {}
    TWindowPanels(const TWindowPanels&) = delete;
    TWindowPanels& operator=(const TWindowPanels&) = delete;

    // ---- StreamServices ----
    QString StreamLabel() const override;
    void SetStreamLabel(const QString& text) override;
    void UncheckFilterAction() override;
    QString ActivePageCaption() const override;
    void ToolBarProjectRelayout() override;
    void SetStreamActionChecked(const QString& actionName, bool checked) override;
    void ShowGridPage() override;
    void PageControlMainSet() override;
    void SetLocationsGridVisible(bool visible) override;
    void SetRecordAreaEnabled(bool enabled) override;
    void SetDropPanelVisible(bool visible) override;
    void SetMailSelectionEnabled(bool enabled) override;
    void SetNewDocumentEnabled(bool enabled) override;
    void SetCreateDocumentCaption(const QString& caption) override;
    void SetFolderBoxItems(const QStringList& items) override;
    QString TextSearchText() const override;
    QStringList TextSearchItems() const override;
    void SetTextSearchText(const QString& text) override;
    void FillTextSearchBox(Dataset& dataset, int fieldIndex) override;
    void DropDownTextSearchBox() override;
    void FlushKeyboardMessages() override;
    void LeftTabSet(int index) override;
    QString ProjectFolderFromDirsList(const QString& name) override;
    void SetShellFolder(const QString& folder) override;
    void ShellFolderUp() override;
    void ListViewPicturesShow(const QString& folder) override;
    void ActionImageBrowseExecute() override;

    // ---- ProjectServices ----
    void ActivateMainWindow() override;
    bool PageControlMainVisible() const override;
    bool FocusPageControlMain() override;
    int PageControlMainListRows() const override;
    QString LabelZoek() const override;
    void SetLabelZoek(const QString& text) override;
    void ThisUserSetCloud(int index) override;
    void ThisUserKeepCloud(int index) override;
    void ThisUserSetCloudListed(int index) override;
    void CloudsSetEnabled() override;
    int IsDocCloud(const QString& fileName) const override;
    void PopupServerMenu() override;
    void TimerMijnTimerDo() override;
    QString FolderSourceText() const override;
    bool FolderSourceIsFirstItem() const override;
    void CmbBoxFolderSourceChange() override;
    bool ContactOnlyThisProject() const override;
    void Editznaam1Change() override;
    void CheckBoxContactClick() override;
    bool GridHasFocus() const override;
    bool GridEditorOpen() const override;
    bool AltOrCtrlDown() const override;
    void ClearGridSortMark() override;
    void ClearGridSelection() override;
    bool NavigatorEnabled() const override;
    bool ShowRecordChecked() const override;
    void SetFilterActionChecked(bool checked) override;
    void BindMemo(const QString& fieldName, bool visible) override;
    bool MemoVisible() const override;

private:
    TFormPIndex& m_w;
};

} // namespace tavo
