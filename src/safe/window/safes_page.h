#pragma once

#include "platform/item_view.h"
#include "safe/window/safe_page.h"
#include "suite/texts/safe.h"

namespace QEXPGUI {

/// The list of the user's safes, and the settings of the safe window.
class SafesPage : public SafePage {
public:
    explicit SafesPage(SafeFrame& frame);

    bool Read() override;

private:
    QWidget* NewCommands();
    QWidget* NewOptions();
    void OnSelect();
    /// Runs an operation on the list with the open safe's changes on the disk, and refreshes.
    bool ChangeList(const std::function<bool()>& operation);
    bool OpenSelected();
    bool ShowExtendedSettings();

    const bool m_mayChange;
    ListView* const lvKeySafe =
        new ListView("lvKeySafe", XLS_GLOBAL_SAFE,
                     {{XLS_TXT_KEYSAFE_NAME, 150}, {XLS_TXT_KEYSAFE_FILE, 400}, {XLS_TXT_ENC_ALG, 240}});
    QToolButton* tbKeySafePlugInActive = nullptr;
    QToolButton* tbKeySafePlugInInactive = nullptr;
    QToolButton* tbKeySafeRemove = nullptr;
    QToolButton* tbKeySafeModify = nullptr;
    QToolButton* tbKeySafePassChange = nullptr;
    QToolButton* tbKeySafeDefault = nullptr;
    QToolButton* tbKeySafeOpen = nullptr;
    QComboBox* const cmbTimeOut = New<QComboBox>("toolStripComboBoxKeySafeTimeOut");
    QComboBox* const cmbAlgorithm = New<QComboBox>("toolStripComboBoxKeySafeEnc");
};

} // namespace QEXPGUI
