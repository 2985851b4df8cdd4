#pragma once
// The texts of one grid row in one block of memory: a small header, where
// each text ends, then the characters, one byte each while every character
// of the row is Latin-1, else two (UTF-16). A grid of a year of weighings
// costs about the size of its texts this way, not an object per cell. A row
// whose texts are all empty holds no block. Texts are read as views (no copy)
// or as QString.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A view of one text of a row: Latin-1 bytes or UTF-16 characters.
class RowText {
public:
    RowText() = default;
    RowText(const char* latin1, qsizetype n) : m_p(latin1), m_n(n), m_wide(false) {}
    RowText(const char16_t* utf16, qsizetype n) : m_p(utf16), m_n(n), m_wide(true) {}

    qsizetype size() const { return m_n; }
    bool isEmpty() const { return m_n == 0; }
    QString toString() const;
    bool startsWith(QStringView prefix, Qt::CaseSensitivity cs) const;
    // <0, 0, >0 as QString::compare.
    int compare(const RowText& other, Qt::CaseSensitivity cs) const;
    int compare(QStringView other, Qt::CaseSensitivity cs) const;

    bool isWide() const { return m_wide; }
    QLatin1String latin1() const { return QLatin1String(static_cast<const char*>(m_p), m_n); }
    QStringView utf16() const { return QStringView(static_cast<const char16_t*>(m_p), m_n); }

private:
    const void* m_p = nullptr;
    qsizetype m_n = 0;
    bool m_wide = false;
};

// Blocks for many rows carved out of large chunks: a long list appends its
// rows without a heap block each and lets them all go at once (release()).
// Rows whose blocks it holds must be gone or copied out before release().
class RowPool {
public:
    RowPool() = default;
    RowPool(const RowPool&) = delete;
    RowPool& operator=(const RowPool&) = delete;
    void* take(size_t bytes);
    void release();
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
    // given.
    explicit RowTexts(std::span<const RowText> texts, RowPool* pool = nullptr);
    RowTexts(const QString* cells, int n, RowPool* pool) { assign(cells, n, pool); }
    // Whether the block lies in a pool.
    bool pooled() const;

    // Texts held (a row may hold fewer than the grid's columns: the rest are
    // empty).
    int count() const;
    RowText at(int c) const;
    QString text(int c) const { return at(c).toString(); }
    // Replaces one text; the row grows to hold it.
    void set(int c, const QString& t);
    // Keeps the first n texts (fills with empty ones when fewer).
    void resize(int n);
    QStringList toList(int n) const;
    // Bytes of the block.
    size_t bytes() const;

private:
    struct Free {
        void operator()(void* p) const;
    };
    void assign(const QString* cells, int n, RowPool* pool = nullptr);

    std::unique_ptr<std::uint8_t[], Free> m_block;
};
