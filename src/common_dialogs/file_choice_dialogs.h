#pragma once

#include "look/form.h"

namespace QEXPGUI {

/// Asks whether to import an existing file or to create a new one.
class GUIImportSave : public Form {
public:
    static constexpr DWORD kPreselectSave = 2;

    GUIImportSave(TLSOwner* pLSOwner, DWORD dwOption, std::string_view importText, std::string_view saveText);

    tag_TLSEvent m_LSEvent = tag_TLSEvent::Cancel;
};

/// Asks whether a file is to be opened or saved elsewhere. The caller does either.
class GUIDlgOpenOrSave : public Form {
public:
    GUIDlgOpenOrSave(TLSOwner* pLSOwner, const char* pFile, char* pSaveTo, bool* pbSave, bool* pbAbort);

private:
    bool DoSelectSaveTo();
    void OnCancel() override;
    void OnClosed() override { SetIfGiven(m_pbAbort, m_bGlobalAbort); }

    const std::string m_file;
    char* const m_pSaveTo;
    bool* const m_pbAbort;
};

} // namespace QEXPGUI
