#include "safe/window/node_search.h"

#include "look/design.h"
#include "suite/texts/safe.h"

namespace QEXPGUI {

NodeSearch::NodeSearch(TreeView& tree)
    : m_tree(tree), btnSearch(NewIconButton("btnSearch", XLS_BTN_SAFE_SEARCH, "edit-find"))
{
    setLayout(Row({{cmbSearch, 1}, btnSearch}));
    layout()->setContentsMargins({});
    cmbSearch->setEditable(true);
    cmbSearch->setCompleter(nullptr);
    cmbSearch->setInsertPolicy(QComboBox::NoInsert);
    cmbSearch->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbSearch->setAccessibleName(XLS_BTN_SAFE_SEARCH);
    cmbSearch->lineEdit()->setPlaceholderText(XLS_BTN_SAFE_SEARCH);
    btnSearch->setEnabled(false);

    connect(cmbSearch, &QComboBox::editTextChanged, [this](const QString& text) {
        Forget();
        ShowNothingFound(false);
        btnSearch->setEnabled(!text.isEmpty());
    });
    OnKey(cmbSearch, Qt::Key_Return, [this] { SelectNext(); });
    OnClick(btnSearch, [this] {
        m_tree.setFocus();
        SelectNext();
    });
}

void NodeSearch::Forget()
{
    m_foundNodes.clear();
    m_nextFound = 0;
}

void NodeSearch::Clear()
{
    cmbSearch->clear();
    cmbSearch->lineEdit()->setText({});
}

void NodeSearch::SelectNext()
{
    const QString text = cmbSearch->currentText();
    if (text.isEmpty() || !m_tree.isEnabled())
        return;
    if (cmbSearch->findText(text, Qt::MatchStartsWith) < 0)
        cmbSearch->addItem(text);
    if (m_foundNodes.empty())
        for (Item* node : m_tree.AllItems())
            if (m_foundNodes.size() < kMaxFound && node->text(0).contains(text, Qt::CaseInsensitive))
                m_foundNodes.push_back(node);
    ShowNothingFound(m_foundNodes.empty());

    // One press rests after the last node, so that the user notices the end.
    if (m_nextFound < m_foundNodes.size())
        m_tree.Select(m_foundNodes[m_nextFound++]);
    else
        m_nextFound = 0;
}

void NodeSearch::ShowNothingFound(bool nothing)
{
    QPalette colours = palette();
    if (nothing) {
        colours.setColor(QPalette::Base, TLSSkin().bad);
        colours.setColor(QPalette::Text, TLSTools::SetContrast(TLSSkin().bad));
    }
    cmbSearch->setPalette(colours);
    cmbSearch->lineEdit()->setPalette(colours);
}

} // namespace QEXPGUI
