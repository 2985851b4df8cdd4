#pragma once
// The rights tree of the user windows over a QTreeWidget with check boxes:
// a top-level node per group, a node per module under its group, and under a
// module its Add, Edit and Delete nodes or its Print and Export nodes. Each
// node carries its key ("12K", "12AddK", ...) as item data.
#include "RightsRules.h"

#include <QHash>
#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

namespace useradmin {

class RightsTree {
public:
    explicit RightsTree(QTreeWidget* tree);

    // Builds the nodes of the modules (parents first).
    void build(const QList<ModuleDef>& modules);
    // Unchecks every node, then checks the module and right nodes that the
    // rows set; a row whose node does not exist is skipped.
    void show(const QList<RightsRow>& rows);
    // Every node's module, column and state.
    QList<NodeState> states() const;
    void setAll(bool checked);
    // Sets one node by code (no propagation).
    void setChecked(QTreeWidgetItem* item, bool on);

    // A check changed by the user: a top-level node gives its state to every
    // node whose parent has the same text (its modules), a module node to its
    // right nodes; a right node changes alone.
    void propagate(QTreeWidgetItem* changed);

    QTreeWidgetItem* node(const QString& key) const { return m_nodes.value(key); }
    static QString keyOf(const QTreeWidgetItem* item);
    // True while the tree is being filled by code: its item changes are not
    // the user's.
    bool filling() const { return m_filling > 0; }

private:
    QTreeWidgetItem* add(QTreeWidgetItem* parent, const QString& key, const QString& text);

    QTreeWidget* m_tree;
    QHash<QString, QTreeWidgetItem*> m_nodes;
    QList<QTreeWidgetItem*> m_order; // creation order
    int m_filling = 0;
};

} // namespace useradmin
