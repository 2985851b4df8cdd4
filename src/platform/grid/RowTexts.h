#pragma once
// The texts of one grid row in one block of memory: a small header, where
// each text ends, then the characters, one byte each while every character
// of the row is Latin-1, else two (UTF-16). A grid of a year of weighings
// costs about the size of its texts this way, not an object per cell. A row
// whose texts are all empty holds no block. Texts are read as views (no copy)
// or as QString.
//
// A Latin-1 row made with the grid's words (RowWords) is written coded: a
// byte or two for each text its column repeats (a date, a material's name,
// "0.000"), kept once in that column's words; a number with up to three
// decimals ("154035", "-25.340") as its value in a few bytes, written out
// again exactly as it was when read; and the length and the characters of
// the others. Such a row is read with the same words.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A view of one text of a row: Latin-1 bytes or UTF-16 characters.
class RowText {
public:
    // Characters a view can hold itself (a number a coded row keeps as one).
    static constexpr int HeldRoom = 16;

    RowText() = default;
    RowText(const char* latin1, qsizetype n) : m_p(latin1), m_n(int(n)), m_wide(false) {}
    RowText(const char16_t* utf16, qsizetype n) : m_p(utf16), m_n(int(n)), m_wide(true) {}
    // A Latin-1 text of at most HeldRoom characters copied into the view.
    static RowText held(const char* latin1, int n);

    qsizetype size() const { return m_n; }
    bool isEmpty() const { return m_n == 0; }
    QString toString() const;
    bool startsWith(QStringView prefix, Qt::CaseSensitivity cs) const;
    // <0, 0, >0 as QString::compare.
    int compare(const RowText& other, Qt::CaseSensitivity cs) const;
    int compare(QStringView other, Qt::CaseSensitivity cs) const;

    bool isWide() const { return m_wide; }
    QLatin1String latin1() const { return QLatin1String(m_held ? m_room : static_cast<const char*>(m_p), m_n); }
    QStringView utf16() const { return QStringView(static_cast<const char16_t*>(m_p), m_n); }

private:
    union {
        const void* m_p = nullptr;
        char m_room[HeldRoom];
    };
    int m_n = 0;
    bool m_wide = false;
    bool m_held = false;
};

// The texts one column repeats, each kept once (Latin-1), by number. A
// column whose texts seldom repeat stops taking new ones early, so a column
// of serial numbers costs a little and is not looked up further.
class ColumnWords {
public:
    // The number of the text, taken in when new and there is room; -1 when
    // the row is to hold it itself.
    int codeOf(std::string_view latin1);
    std::string_view word(int code) const { return m_words[size_t(code)]; }
    size_t bytes() const;
    // Numbers a row can write: 64 in one byte, the rest in two.
    static constexpr int MaxWords = 64 + 63 * 256;

private:
    // The slot of the text: its word's, or the empty one where it goes.
    size_t slotOf(std::string_view t, std::uint32_t hash) const;
    void grow();

    std::deque<std::string> m_words;
    std::vector<std::uint32_t> m_hashes; // by word
    std::vector<int> m_slots;            // words by hash, open addressing (-1: empty)
    qint64 m_tries = 0;
    bool m_off = false;
};

// The words of every column of a grid. A number becomes a word only in a
// long list: in a short one (a wide summary of a few hundred rows) each of
// its columns would keep nearly every figure once, for a row or two that
// repeat it, while the row keeps the number itself in a few bytes.
class RowWords {
public:
    bool empty() const { return m_columns.empty(); }
    void clear()
    {
        m_columns.clear();
        m_rows = 0;
    }
    ColumnWords& column(int c);
    std::string_view word(int c, int code) const { return m_columns[size_t(c)].word(code); }
    size_t bytes() const;
    // A row coded with the words; whether numbers are taken as words yet.
    void rowCoded() { ++m_rows; }
    bool numbersAsWords() const { return m_rows >= LongList; }
    static constexpr qint64 LongList = 1024;

private:
    std::vector<ColumnWords> m_columns;
    qint64 m_rows = 0;
};

// Blocks for many rows carved out of large chunks: a long list appends its
// rows without a heap block each and lets them all go at once (release()).
// Rows whose blocks it holds must be gone or copied out before release().
class RowPool {
public:
    RowPool() = default;
    RowPool(const RowPool&) = delete;
    RowPool& operator=(const RowPool&) = delete;
    // `even`: at an even address (UTF-16 texts).
    void* take(size_t bytes, bool even = true);
    void release();
    // Trades every chunk with `other`; the blocks stay where they are.
    void swap(RowPool& other) noexcept;
    bool empty() const { return m_chunks.empty(); }
    size_t bytes() const { return m_total; }

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> m_chunks;
    size_t m_used = 0, m_size = 0, m_total = 0;
};

class RowTexts {
public:
    RowTexts() = default;
    RowTexts(RowTexts&&) noexcept = default;
    RowTexts& operator=(RowTexts&&) noexcept = default;
    RowTexts(const RowTexts& other);
    RowTexts& operator=(const RowTexts& other);
    // The given texts, in order.
    explicit RowTexts(const QStringList& cells) { assign(cells.constData(), int(cells.size())); }
    RowTexts(const QString* cells, int n) { assign(cells, n); }
    // The texts of the views, copied; into a block of the pool when one is
    // given, coded with the words when they are given.
    explicit RowTexts(std::span<const RowText> texts, RowPool* pool = nullptr, RowWords* words = nullptr);
    RowTexts(const QString* cells, int n, RowPool* pool, RowWords* words = nullptr) { assign(cells, n, pool, words); }
    // Whether the block lies in a pool.
    bool pooled() const;
    // Whether the row is coded: read with the words it was made with.
    bool coded() const;
    // The same texts in a block of its own, not coded.
    RowTexts plain(const RowWords* words) const;

    // Texts held (a row may hold fewer than the grid's columns: the rest are
    // empty).
    int count() const;
    // `words`: those the row was coded with (none for a row not coded).
    RowText at(int c, const RowWords* words = nullptr) const;
    QString text(int c, const RowWords* words = nullptr) const { return at(c, words).toString(); }
    // Replaces one text; the row grows to hold it (and is no longer coded).
    void set(int c, const QString& t, const RowWords* words = nullptr);
    // Keeps the first n texts (fills with empty ones when fewer).
    void resize(int n, const RowWords* words = nullptr);
    QStringList toList(int n, const RowWords* words = nullptr) const;
    // The lengths of texts first..last (inclusive) into out[0..], read in one
    // walk of the row.
    void sizes(int first, int last, const RowWords* words, int* out) const;
    // Bytes of the block.
    size_t bytes() const;

private:
    struct Free {
        void operator()(void* p) const;
    };
    void assign(const QString* cells, int n, RowPool* pool = nullptr, RowWords* words = nullptr);
    // Every text, as views (of the block or the words).
    std::vector<RowText> views(int n, const RowWords* words) const;

    std::unique_ptr<std::uint8_t[], Free> m_block;
};
