#pragma once

#include "controller/gui_prop.h"
#include "platform/item_view.h"

namespace QEXPGUI {

/// Makes the row a check box for a stored option.
inline Item& BindOption(Item& row, const TGUIProp& prop, const Option& option)
{
    return row.SetChecked(prop.Read(option)).SetTag(option);
}

/// Stores the options of all such rows, as one change. Without a change it needs no room, on a full disk either.
inline bool SaveOptions(const ItemView& view, const TGUIProp& prop)
{
    return RegistryTransaction(prop.Owner(), [&] {
        return std::ranges::all_of(view.AllItems(), [&](const Item* row) {
            const Option* option = row->Tag<Option>();
            return !option || prop.Read(*option) == row->Checked() || prop.Write(*option, row->Checked());
        });
    });
}

} // namespace QEXPGUI
