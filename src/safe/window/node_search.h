#pragma once

#include "look/controls.h"
#include "platform/item_view.h"

namespace QEXPGUI {

/// The search box: each press selects the next node whose text contains what was typed.
class NodeSearch : public QWidget {
public:
    explicit NodeSearch(TreeView& tree);

    /// Call it before any node is freed.
    void Forget();
    /// Empties the box and its list of earlier searches.
    void Clear();

private:
    static constexpr std::size_t kMaxFound = 101;

    void SelectNext();
    void ShowNothingFound(bool nothing);

    TreeView& m_tree;
    QComboBox* const cmbSearch = New<QComboBox>("cmbSearch");
    QToolButton* const btnSearch;
    std::vector<Item*> m_foundNodes;
    std::size_t m_nextFound = 0;
};

} // namespace QEXPGUI
