/*
 * Builds a checkable tree from the module list, shows rights rows in it and reads its check boxes
 * back as node states. The text key stored on each item links the two sides: build and show make
 * keys with nodeKey, while states and propagate take them apart with parseNodeKey. build has to
 * run before show, which can only check nodes that exist. The public methods that change items
 * hold a Filling, so that a handler of the tree's change signal can ask filling() and pass over
 * them.
 */
#include "RightsTree.h"

#include <QTreeWidget>

namespace useradmin {

namespace {
constexpr int kKeyRole = Qt::UserRole;

// Counts the code's own changes so that they are not taken for the user's.
struct Filling {
    // A count and not a flag, because holders nest: show holds one while setChecked takes another,
    // and the end of the inner one must not end the outer.
    explicit Filling(int& n) : m_n(n) { ++m_n; }
    ~Filling() { --m_n; }
    int& m_n;
};
} // namespace

RightsTree::RightsTree(QTreeWidget* tree) : m_tree(tree) {}

QString RightsTree::keyOf(const QTreeWidgetItem* item) { return item ? item->data(0, kKeyRole).toString() : QString(); }

QTreeWidgetItem* RightsTree::add(QTreeWidgetItem* parent, const QString& key, const QString& text)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, text);
    item->setData(0, kKeyRole, key);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    m_nodes.insert(key, item);
    m_order.append(item);
    return item;
}

void RightsTree::build(const QList<ModuleDef>& modules)
{
    Filling f(m_filling);
    // Clearing the widget deletes its items, so the pointers in m_nodes and m_order have to go
    // with them.
    m_tree->clear();
    m_nodes.clear();
    m_order.clear();
    for (const ModuleDef& m : modules) {
        QTreeWidgetItem* parent = m.parentId == 1 ? nullptr : node(nodeKey(m.parentId));
        if (m.parentId != 1 && !parent)
            continue; // a module whose group is missing has no place in the tree
        QTreeWidgetItem* item = add(parent, nodeKey(m.moduleId), m.name);
        QList<RightCol> rights;
        // aed wins: a module with both flags gets no Print or Export node.
        if (m.aed)
            rights = {RightCol::Add, RightCol::Edit, RightCol::Delete};
        else if (m.pe)
            rights = {RightCol::Print, RightCol::Export};
        for (RightCol c : rights)
            add(item, nodeKey(m.moduleId, c), rightCaption(c));
    }
}

void RightsTree::setChecked(QTreeWidgetItem* item, bool on)
{
    Filling f(m_filling);
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void RightsTree::show(const QList<RightsRow>& rows)
{
    Filling f(m_filling);
    for (QTreeWidgetItem* item : std::as_const(m_order))
        setChecked(item, false);
    static constexpr RightCol cols[] = {RightCol::Run,   RightCol::Add,   RightCol::Edit,
                                        RightCol::Delete, RightCol::Print, RightCol::Export};
    // With rows of several companies a node ends up checked if one of them has the right, since a
    // false value never unchecks it.
    for (const RightsRow& r : rows) {
        for (RightCol c : cols) {
            if (!r.get(c))
                continue;
            if (QTreeWidgetItem* item = node(nodeKey(r.moduleId, c)))
                setChecked(item, true);
        }
    }
}

QList<NodeState> RightsTree::states() const
{
    QList<NodeState> out;
    for (const QTreeWidgetItem* item : m_order) {
        const NodeKey k = parseNodeKey(keyOf(item));
        out.append({k.moduleId, k.col, item->checkState(0) == Qt::Checked});
    }
    return out;
}

void RightsTree::setAll(bool checked)
{
    Filling f(m_filling);
    for (QTreeWidgetItem* item : std::as_const(m_order))
        setChecked(item, checked);
}

void RightsTree::propagate(QTreeWidgetItem* changed)
{
    if (!changed)
        return;
    Filling f(m_filling);
    const bool on = changed->checkState(0) == Qt::Checked;
    if (!changed->parent()) {
        const QString text = changed->text(0);
        for (QTreeWidgetItem* item : std::as_const(m_order))
            if (item->parent() && item->parent()->text(0) == text)
                setChecked(item, on);
        return;
    }
    if (parseNodeKey(keyOf(changed)).col != RightCol::Run)
        return;
    // The column test passes over a module nested under this one: its node has the column Run, so
    // only right nodes take the state.
    for (int i = 0; i < changed->childCount(); ++i) {
        QTreeWidgetItem* child = changed->child(i);
        if (parseNodeKey(keyOf(child)).col != RightCol::Run)
            setChecked(child, on);
    }
}

} // namespace useradmin
