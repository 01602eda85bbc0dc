#pragma once

#include "look/form.h"
#include "suite/files.h"

namespace QEXPGUI {

/// Shows a file or a folder that lies inside an image. It changes nothing itself: the new name and attributes go into
/// the caller's buffers.
class GUIDlgFileProperties : public Form {
public:
    struct Request {
        char* pFileName = nullptr; ///< The full path, with room for a name of 255 bytes in that folder.
        const char* pIMGFile = nullptr;
        std::uint64_t dwFileSize = 0; ///< 0 marks a folder.
        DWORD dwContent = 0;
        const char* pFileCreate = nullptr;
        const char* pFileModified = nullptr;
        const char* pFileLastAcess = nullptr;
        bool* pbReadOnly = nullptr;
        bool* pbHidden = nullptr;
        bool* pbAbort = nullptr;
    };

    GUIDlgFileProperties(TLSOwner* pLSOwner, const Request& request);

private:
    void LSInitializeComponent();
    bool DoUebernehmen();
    bool Apply();

    void keyPressEvent(QKeyEvent* event) override;
    void OnClosed() override;

    const Request m_request;
    const fs::path m_pathAtOpening;

    QLineEdit* const edtName = NewEdit("edtName");
    QLineEdit* const edtIMG = NewEdit("edtIMG");
    QCheckBox *cboxSchreibg, *cboxVersteckt;
    QPushButton* const btnOK = NewButton("btnOK", XLS_BTN_OK, "dialog-ok");
    QPushButton* const btnUebern = NewButton("btnUebern", XLS_BTN_UEBERNEHMEN, "dialog-ok-apply");
    QPushButton* const btnCancel = NewButton("btnCancel", XLS_BTN_CANCEL, "dialog-cancel");
};

} // namespace QEXPGUI
