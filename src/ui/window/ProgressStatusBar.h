#pragma once

#include <QElapsedTimer>
#include <QStatusBar>
#include <QString>

#include <vector>

class QLabel;
class QProgressBar;
class CProgressPane;
class CCancelPane;

// The main window's status bar: a stretching message pane, then the panes that the current
// layout asks for, from these two: the progress pane (ID_INDICATOR_PROGRESS), whose right-most
// 100 pixels hold a progress bar with an optional text to their left, and the "PRESS ESC TO
// CANCEL" hint (ID_INDICATOR_CANCEL), drawn in the highlight colours.
class CProgressStatusBar : public QStatusBar {
    Q_OBJECT

public:
    // The number of the message pane in an indicator list.
    static constexpr unsigned ID_SEPARATOR = 0;
    // Width of the bar inside the progress pane, and the pane's width without text.
    static constexpr int kBarWidth = 100;

    explicit CProgressStatusBar(QWidget* pParent = nullptr);

    // Sets the panes, in order, by their numbers: the message pane first, then any of
    // ID_INDICATOR_PROGRESS and ID_INDICATOR_CANCEL. False, and nothing changes, for a list
    // that does not start with the message pane or names another pane.
    bool SetIndicators(const std::vector<unsigned>& arrIds);
    // The index of pane `nId` in the current layout, or -1.
    int CommandToIndex(unsigned nId) const;
    // The number of the pane at `nIndex`; ID_SEPARATOR for the message pane or no pane.
    unsigned GetItemID(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_arrIds.size()); }

    // Puts the bar into the pane at `nPaneIndex` (0..nRange, or indeterminate), or hides it when
    // `nPaneIndex` is negative; either way the pane's text is cleared.
    void ShowProgress(int nPaneIndex, int nRange, bool bIndeterminate);
    // The progress pane's text (null: none; the pane is then 100 pixels wide, else the text's
    // width plus 101) and, when `nPosition` >= 0, the bar's position. Nothing while no pane
    // holds the bar.
    void SetProgress(int nPosition, const QString& strText);
    // One step of the bar; in indeterminate mode it only shows activity.
    void StepProgress();
    // Brings the panes up to date and repaints them at once; the cancel hint is drawn in the
    // highlight colours when `bOwnerDrawCancelPane`.
    virtual void RefreshPanes(bool bOwnerDrawCancelPane);

    // Shows `strText` in the message pane; the ready text shows the idle text instead, when
    // one is set.
    void SetMessage(const QString& strText);
    QString GetMessage() const;
    // What the message pane says instead of "Ready" (the list's totals), shown at once: set it
    // only while no operation runs. Empty: "Ready" itself.
    void SetIdleText(const QString& strText);

    int GetProgressPaneIndex() const { return m_nProgressPane; }
    QProgressBar* GetProgressBar() const { return m_pBar; }
    QString GetProgressText() const;
    // The pane with number `nId` (shown or not); null for the message pane or an unknown number.
    QWidget* GetPane(unsigned nId) const;

private:
    void LayOutNow();
    // Repaints `pWidget` at once when the progress has not been painted for a while, so that
    // it moves also while the operation does not let the event loop run; otherwise leaves it
    // to the next paint (an operation reporting thousands of files would spend more time
    // painting than working).
    void RepaintSometimes(QWidget* pWidget);

    QLabel* m_pMessage;
    CProgressPane* m_pProgressPane;
    CCancelPane* m_pCancelPane;
    QProgressBar* m_pBar;
    std::vector<unsigned> m_arrIds;
    int m_nProgressPane = -1;
    QString m_strIdle;
    // The message pane shows the ready text or the idle text in its place.
    bool m_bIdle = false;
    QElapsedTimer m_progressPainted;
};
