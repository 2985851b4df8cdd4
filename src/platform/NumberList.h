#pragma once
// A long list of short texts (document numbers) held compactly: the texts
// end to end in one buffer of UTF-8 and one end offset per entry, about the
// texts' own size instead of a string object per entry. NumberListModel
// offers it to views (the From and To boxes of a print dialog share one),
// making each entry's text only when a view asks for it, and finds entries
// by prefix without making them at all.
#include <QAbstractListModel>
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class NumberList {
public:
    void append(QStringView text);
    void append(const QByteArray& utf8);
    void clear();
    // Turns the order round (the newest-first reads list oldest first).
    void reverse();
    // Puts the entries in the numbers' order (typednumber::Order).
    void sortAsNumbers();
    // Gives back the room kept for growth.
    void squeeze();

    qsizetype size() const { return qsizetype(m_ends.size()); }
    bool isEmpty() const { return m_ends.empty(); }
    QString at(qsizetype i) const;
    QString last() const { return isEmpty() ? QString() : at(size() - 1); }
    // The characters of the longest entry.
    int longest() const { return m_longest; }
    // Bytes held (texts and offsets), for the benchmarks.
    qsizetype bytes() const;

    // The first entry from `from` on that equals the text (case-sensitive),
    // or starts with it (case-insensitive when not caseSensitive); -1 when none.
    qsizetype indexOf(QStringView text, qsizetype from = 0) const;
    qsizetype startingWith(QStringView prefix, bool caseSensitive, qsizetype from = 0) const;

private:
    QByteArrayView bytesAt(qsizetype i) const;

    QByteArray m_text;
    std::vector<quint32> m_ends;
    int m_longest = 0;
};

class NumberListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit NumberListModel(QObject* parent = nullptr);

    // Shows another list (the views are reset).
    void setList(NumberList list);
    const NumberList& list() const { return m_list; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Exact, fixed-string and prefix matches of the text are answered from
    // the buffer; other kinds of match as every model answers them.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

private:
    NumberList m_list;
};

class QComboBox;

// The two boxes list the numbers through one shared model, and are as wide
// as the longest number (no entry is measured).
void showNumberList(NumberList numbers, QComboBox* first, QComboBox* second);
