#pragma once

#include "suite/registry.h"

namespace QEXPGUI {

/// The values that a caller's TLSErrorInf names. Without a record or a value name nothing is read or written.
class RememberedAnswer {
public:
    RememberedAnswer(TLSOwner* owner, void* pvPara);

    bool IsNamed() const { return !m_name.empty(); }
    MessageKind Kind() const { return m_record ? m_record->dwKind : MessageKind::None; }
    void SetResult(tag_TLSEvent result) const;

    /// Starts the record's result as no, and tells whether the user still wants to be asked.
    bool AskAgain() const;
    void SetAskAgain(bool askAgain) const;

    /// The yes or no that stands in for the question, which is also put into the record; empty when it is to be asked.
    std::optional<tag_TLSEvent> Recall() const;
    /// Takes the user's answer. A caller who stores answers itself learns through the store flag whether to do so.
    void Keep(tag_TLSEvent answer, bool askAgain) const;

    std::optional<std::string> Selection() const;
    std::optional<DWORD> TimeOut() const;
    void KeepSelection(std::string_view selection, const DWORD* timeOut) const;

private:
    std::optional<std::string> Text(const std::string& name) const;

    TLSOwner* m_owner;
    TLSErrorInf* m_record;
    std::string m_section, m_name;
};

} // namespace QEXPGUI
