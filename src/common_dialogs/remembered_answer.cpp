/*
 * Keeps a user's answer, list choice and timeout in the user's registry hive, under names derived
 * from the caller's record. Recall runs before a question and may spare it; Keep runs afterwards
 * with the answer. Without a value name the registry is left alone, though a record that exists
 * still receives its result.
 */
#include "common_dialogs/remembered_answer.h"

namespace QEXPGUI {
namespace {

// The caller's value name fills the gap: "Foo" gives "Foo_DEFANS". The plain name itself holds
// whether to ask again.
constexpr char kAnswer[] = "%s_DEFANS";
constexpr char kSelection[] = "%s_DEFLVANSRSP";
constexpr char kTimeOut[] = "%s_DEFLVANSTIM";

} // namespace

RememberedAnswer::RememberedAnswer(TLSOwner* owner, void* pvPara)
    : m_owner(owner), m_record(static_cast<TLSErrorInf*>(pvPara)),
      m_section(m_record ? FieldText(m_record->szSection) : ""),
      m_name(m_record ? FieldText(m_record->szValueName) : "")
{
}

void RememberedAnswer::SetResult(tag_TLSEvent result) const
{
    if (m_record)
        m_record->dwResult = result;
}

bool RememberedAnswer::AskAgain() const
{
    if (!IsNamed())
        return true;
    SetResult(tag_TLSEvent::No);
    return Read(m_owner, Option{Hive::User, m_section, m_name, true});
}

void RememberedAnswer::SetAskAgain(bool askAgain) const
{
    if (IsNamed())
        TKorvexReg::ZEZSetRegOpt(m_owner, Hive::User, m_section, m_name, askAgain);
}

std::optional<tag_TLSEvent> RememberedAnswer::Recall() const
{
    if (AskAgain())
        return std::nullopt;
    // AskAgain has already set the result to no, so a missing or unreadable answer stays a no. It
    // also returns true without a record, which is why the record can be used here.
    if (TKorvexReg::ZEZGetRegOpt(m_owner, Hive::User, m_section, Format(kAnswer, m_name)).value_or(false))
        SetResult(tag_TLSEvent::Yes);
    return m_record->dwResult;
}

void RememberedAnswer::Keep(tag_TLSEvent answer, bool askAgain) const
{
    SetResult(answer);
    if (!IsNamed())
        return;
    // With the flag unset on entry the registry stays untouched, and the flag then tells the
    // caller whether to store the answer.
    if (!m_record->bStoreAnswer) {
        m_record->bStoreAnswer = !askAgain;
        return;
    }
    // The answer first: if it cannot be stored, an older one must not come into force.
    const bool yes = answer == tag_TLSEvent::Yes || answer == tag_TLSEvent::YesToAll;
    // Yes to all is stored as yes; no, no to all and cancel are all stored as no.
    if (TKorvexReg::ZEZSetRegOpt(m_owner, Hive::User, m_section, Format(kAnswer, m_name), yes))
        SetAskAgain(askAgain);
}

// The full text is returned even when the record's field is too short for it.
std::optional<std::string> RememberedAnswer::Selection() const
{
    auto selection = Text(Format(kSelection, m_name));
    // The start of a choice is no choice: one that the record cannot hold leaves it empty.
    if (selection && !CopyWhole(m_record->szAnswer, *selection))
        m_record->szAnswer[0] = '\0';
    return selection;
}

std::optional<DWORD> RememberedAnswer::TimeOut() const
{
    const auto seconds = ParseNumber(Text(Format(kTimeOut, m_name)).value_or(""));
    // A number outside the range of DWORD, such as -1, counts as no timeout.
    return seconds && std::in_range<DWORD>(*seconds) ? std::optional<DWORD>(*seconds) : std::nullopt;
}

void RememberedAnswer::KeepSelection(std::string_view selection, const DWORD* timeOut) const
{
    if (!IsNamed())
        return;
    TKorvexReg::ZEZSetRegVal(m_owner, Hive::User, m_section, Format(kSelection, m_name), selection);
    // Without a timeout the one stored earlier stays as it is.
    if (timeOut)
        TKorvexReg::ZEZSetRegVal(m_owner, Hive::User, m_section, Format(kTimeOut, m_name), Format("%d", *timeOut));
}

std::optional<std::string> RememberedAnswer::Text(const std::string& name) const
{
    return IsNamed() ? TKorvexReg::ZEZGetRegVal(m_owner, Hive::User, m_section, name) : std::nullopt;
}

} // namespace QEXPGUI
