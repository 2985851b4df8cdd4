#pragma once
// How a pass window shows a stored row in its combo boxes, and what it keeps
// of it for the save: a display shows the row's own values, never the first
// list entry that happens to begin with them, and a box the user did not
// change gives back the stored key and text.
#include <QHash>
#include <QString>
#include <optional>

class QComboBox;

namespace passes {

// The text exactly as stored: the list entry of that very text is selected
// when there is one; otherwise the text stands in the box as it is.
void showStoredText(QComboBox* box, const QString& text);

// The list entry whose key (item data) is `key`; without one, `fallback` as
// showStoredText shows it. A key of 0 or less selects nothing.
void showKeyedEntry(QComboBox* box, int key, const QString& fallback);

// The key and text a display put into keyed boxes.
class ShownKeys {
public:
    void clear() { m_boxes.clear(); }
    // Shows the entry of the stored key (showKeyedEntry, the stored name
    // when the list lacks the key) and remembers both.
    void showKeyed(QComboBox* box, int key, const QString& storedName);
    // Shows a stored text as it is (showStoredText) and remembers it with
    // the key stored beside it.
    void showTyped(QComboBox* box, int key, const QString& storedText);
    // The stored key and text while the box still shows what the display put
    // there; nullopt once the user changed it (or nothing was displayed).
    std::optional<int> key(const QComboBox* box) const;
    std::optional<QString> text(const QComboBox* box) const;

private:
    // After the display: the box shows what it shows now for the stored key
    // and text.
    void remember(const QComboBox* box, int key, const QString& storedText);

    struct Shown {
        QString shown;
        int key = 0;
        QString stored;
    };
    const Shown* unchanged(const QComboBox* box) const;
    QHash<const QComboBox*, Shown> m_boxes;
};

} // namespace passes
