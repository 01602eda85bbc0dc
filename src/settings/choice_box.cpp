/*
 * Implements the labelled combo box that other settings pages use for readers, algorithms and
 * times. A choice by the user sets a flag before the page's handler runs, so a handler that saves
 * at once already finds it through TakeChoice.
 */
#include "settings/choice_box.h"

#include "settings/page.h"
#include "suite/settings/logon.h"

namespace QEXPGUI {
namespace {

// Ignores case and returns the size of the list when the text is missing, which callers test for.
std::size_t IndexOf(const std::vector<std::string>& entries, std::string_view text)
{
    const auto found = std::ranges::find_if(entries, [&](const auto& entry) { return EqualsNoCase(entry, text); });
    return static_cast<std::size_t>(found - entries.begin());
}

} // namespace

ChoiceBox::ChoiceBox(const char* name, std::string_view label, Handler onChoose) : m_box(New<QComboBox>(name))
{
    setLayout(Row({NewFieldLabel(label, m_box), m_box}));
    ShowWholeValues(m_box, label);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    OnChoose(m_box, [this, onChoose = std::move(onChoose)] {
        m_chosen = true;
        onChoose();
    });
}

void ChoiceBox::Fill(std::vector<std::string> entries, std::size_t selected)
{
    m_entries = std::move(entries);
    m_chosen = false;
    m_box->clear();
    for (const std::string& entry : m_entries)
        m_box->addItem(Qs(entry));
    m_box->setCurrentIndex(static_cast<int>(selected));
}

void ChoiceBox::Fill(std::vector<std::string> entries, std::string_view selected, std::size_t otherwise)
{
    // The index must be looked up before the entries are moved into the other overload.
    const std::size_t index = IndexOf(entries, selected);
    const bool listed = index < entries.size();
    Fill(std::move(entries), listed ? index : otherwise);
}

void ChoiceBox::FillReaders(TLSOwner* owner, CardKinds kinds, std::string_view defaultReader)
{
    std::vector<std::string> readers = TLSSCard(owner, kinds).GetAllReader();
    // `selected` points to the argument or the constant, not into `readers`, so it survives the
    // appending. With no default reader both extras are the same text, and the second pass finds
    // what the first one added.
    const std::string_view selected = defaultReader.empty() ? kAnyCardReader : defaultReader;
    // The second of these is the way back from a chosen reader.
    for (const std::string_view extra : {selected, std::string_view(kAnyCardReader)})
        if (IndexOf(readers, extra) == readers.size())
            readers.emplace_back(extra);
    Fill(std::move(readers), selected);
}

CardKinds SignOnCardKinds(const TLSUserConfig& config)
{
    return config.bLogonRestricted ? CardKinds{.memoryChip = true, .usbStick = true} : CardKinds::All();
}

} // namespace QEXPGUI
