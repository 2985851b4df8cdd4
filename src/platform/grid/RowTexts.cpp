#include "RowTexts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Block: flags (8 bits: wide, pooled, coded), then for a row not coded
// the offset width (8: 1, 2 or 4 bytes, as the row's length needs), the
// count (16 bits), `count` end offsets in characters, padded to an even size
// for UTF-16, then the characters. A coded row: flags, the count (a byte;
// 255 and 16 bits beyond), then each text in turn: a byte below 0x80 is
// the length of the characters that follow (below 0x60); 0x60-0x7F a number
// (its bits: 0x10 negative, 0x0C its decimals, 0x03 the bytes of its size
// less one, which follow, lowest first); 0x80-0xBF a word's number
// (0-63); 0xC0-0xFE with the next byte a word's number from 64 on; 0xFF a
// length of 32 bits and the characters.
namespace {

constexpr size_t HeaderBytes = 4;
constexpr std::uint8_t WideFlag = 1, PooledFlag = 2, CodedFlag = 4;
constexpr std::uint8_t NumberTag = 0x60, OneByteWord = 0x80, TwoByteWord = 0xC0, LongText = 0xFF;

struct Layout {
    int count = 0;
    bool wide = false;
    int offWidth = 2;
    size_t charsAt() const
    {
        const size_t at = HeaderBytes + size_t(count) * size_t(offWidth);
        return wide ? (at + 1) & ~size_t(1) : at;
    }
};

Layout layoutOf(const std::uint8_t* b)
{
    Layout l;
    std::uint16_t n = 0;
    std::memcpy(&n, b + 2, 2);
    l.count = n;
    l.wide = (b[0] & WideFlag) != 0;
    l.offWidth = b[1];
    return l;
}

size_t endOf(const std::uint8_t* b, const Layout& l, int c)
{
    const std::uint8_t* p = b + HeaderBytes + size_t(c) * size_t(l.offWidth);
    if (l.offWidth == 1)
        return *p;
    if (l.offWidth == 2) {
        std::uint16_t v = 0;
        std::memcpy(&v, p, 2);
        return v;
    }
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

void setEnd(std::uint8_t* b, const Layout& l, int c, size_t end)
{
    std::uint8_t* p = b + HeaderBytes + size_t(c) * size_t(l.offWidth);
    if (l.offWidth == 1) {
        *p = std::uint8_t(end);
    } else if (l.offWidth == 2) {
        const std::uint16_t v = std::uint16_t(end);
        std::memcpy(p, &v, 2);
    } else {
        const std::uint32_t v = std::uint32_t(end);
        std::memcpy(p, &v, 4);
    }
}

// A number with up to three decimals as a coded row keeps it.
struct Number {
    bool negative;
    int decimals;
    std::uint32_t size; // the value without its point
    int bytes() const { return size > 0xffffff ? 4 : size > 0xffff ? 3 : size > 0xff ? 2 : 1; }
};

// The number written out: "-" when negative, the whole part, and the
// decimals after a point. Its length.
int writeNumber(char* out, const Number& n)
{
    char digits[16];
    int k = 0;
    std::uint32_t v = n.size;
    do {
        digits[k++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (k <= n.decimals)
        digits[k++] = '0'; // a zero before the point
    int len = 0;
    if (n.negative)
        out[len++] = '-';
    while (k > 0) {
        if (k == n.decimals)
            out[len++] = '.';
        out[len++] = digits[--k];
    }
    return len;
}

// The text as a number, when writing that number out gives the same text
// again: an optional "-", a whole part without leading zeros, and a point
// only with one to three decimals after it.
bool asNumber(const char* t, size_t len, Number* n)
{
    if (len == 0 || len > 12)
        return false;
    Number x{};
    size_t i = 0;
    if (t[0] == '-') {
        x.negative = true;
        ++i;
    }
    const size_t whole = i;
    std::uint64_t v = 0;
    for (; i < len && t[i] >= '0' && t[i] <= '9'; ++i)
        v = v * 10 + std::uint64_t(t[i] - '0');
    const size_t wholeDigits = i - whole;
    if (wholeDigits == 0 || (wholeDigits > 1 && t[whole] == '0'))
        return false;
    if (i < len) {
        if (t[i] != '.')
            return false;
        const size_t point = i++;
        for (; i < len && t[i] >= '0' && t[i] <= '9'; ++i)
            v = v * 10 + std::uint64_t(t[i] - '0');
        x.decimals = int(i - point - 1);
        if (i < len || x.decimals < 1 || x.decimals > 3)
            return false;
    }
    if (v > 0xffffffffu)
        return false;
    x.size = std::uint32_t(v);
    *n = x;
    return true;
}

// A coded row: its count and where its first text begins.
int codedCount(const std::uint8_t* b, const std::uint8_t** first)
{
    if (b[1] != 0xff) {
        *first = b + 2;
        return b[1];
    }
    std::uint16_t n = 0;
    std::memcpy(&n, b + 2, 2);
    *first = b + 4;
    return n;
}

// One text of a coded row: its characters (a word's number below 0).
struct Coded {
    int word = -1;
    const char* chars = nullptr;
    size_t size = 0;
    bool isNumber = false;
    Number number{};
    const std::uint8_t* next = nullptr;
};

// Where the text after the one at p begins.
const std::uint8_t* skipCoded(const std::uint8_t* p)
{
    const std::uint8_t tag = *p;
    if (tag < NumberTag)
        return p + 1 + tag;
    if (tag < OneByteWord)
        return p + 2 + (tag & 3);
    if (tag < TwoByteWord)
        return p + 1;
    if (tag < LongText)
        return p + 2;
    std::uint32_t n = 0;
    std::memcpy(&n, p + 1, 4);
    return p + 5 + n;
}

Coded codedAt(const std::uint8_t* p)
{
    Coded t;
    const std::uint8_t tag = *p;
    if (tag < NumberTag) {
        t.chars = reinterpret_cast<const char*>(p + 1);
        t.size = tag;
    } else if (tag < OneByteWord) {
        t.isNumber = true;
        t.number = Number{};
        t.number.negative = (tag & 0x10) != 0;
        t.number.decimals = (tag >> 2) & 3;
        const int bytes = (tag & 3) + 1;
        for (int i = bytes; i > 0; --i)
            t.number.size = t.number.size << 8 | p[i];
        t.next = p + 1 + bytes;
        return t;
    } else if (tag < TwoByteWord) {
        t.word = tag - OneByteWord;
        t.next = p + 1;
        return t;
    } else if (tag < LongText) {
        t.word = 64 + ((tag - TwoByteWord) << 8 | p[1]);
        t.next = p + 2;
        return t;
    } else {
        std::uint32_t n = 0;
        std::memcpy(&n, p + 1, 4);
        t.chars = reinterpret_cast<const char*>(p + 5);
        t.size = n;
    }
    t.next = reinterpret_cast<const std::uint8_t*>(t.chars) + t.size;
    return t;
}

// How a text of a coded row is kept: a word, a number or its characters.
struct Kept {
    int word;
    bool isNumber;
    Number number;
};

size_t codedSize(const Kept& k, size_t chars)
{
    if (k.word >= 64)
        return 2;
    if (k.word >= 0)
        return 1;
    if (k.isNumber)
        return 1 + size_t(k.number.bytes());
    return (chars < NumberTag ? 1 : 5) + chars;
}

// UTF-16 characters known to be Latin-1 narrowed to bytes; sixteen at a
// time where the processor packs them.
void narrow(char* out, const char16_t* in, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < n; ++i)
        out[i] = char(in[i]);
}

bool needsWide(const RowText& t) { return t.isWide() && !QtPrivate::isLatin1(t.utf16()); }

// A text of a Latin-1 row as bytes: its own, or narrowed into `room`.
// (An empty text may have no characters at all to copy from.)
void writeLatin1(char* out, const RowText& t)
{
    if (t.isEmpty())
        return;
    if (t.isWide())
        narrow(out, t.utf16().utf16(), size_t(t.size()));
    else
        std::memcpy(out, t.latin1().data(), size_t(t.size()));
}

// The word's number of a text of a Latin-1 row, or -1. Only texts of a
// usual length are looked up.
int wordOf(RowWords& words, int c, const RowText& t)
{
    constexpr qsizetype Longest = 64;
    if (t.isEmpty() || t.size() > Longest)
        return -1;
    if (!t.isWide())
        return words.column(c).codeOf(std::string_view(t.latin1().data(), size_t(t.size())));
    char room[Longest];
    narrow(room, t.utf16().utf16(), size_t(t.size()));
    return words.column(c).codeOf(std::string_view(room, size_t(t.size())));
}

// A coded block of Latin-1 texts (count of them, trailing empty ones gone).
std::uint8_t* buildCoded(std::span<const RowText> texts, RowPool* pool, RowWords& words)
{
    constexpr size_t OnStack = 48;
    Kept onStack[OnStack];
    std::vector<Kept> onHeap;
    Kept* kept = onStack;
    if (texts.size() > OnStack) {
        onHeap.resize(texts.size());
        kept = onHeap.data();
    }
    const size_t count = texts.size();
    // The row's texts as bytes once (a row of QStrings is UTF-16).
    // Left as they are until used: a row is made many times over.
    alignas(RowText) unsigned char narrowOnStack[OnStack * sizeof(RowText)];
    std::vector<RowText> narrowOnHeap;
    char bytesOnStack[1024];
    std::vector<char> bytesOnHeap;
    if (std::any_of(texts.begin(), texts.end(), [](const RowText& t) { return t.isWide(); })) {
        size_t total = 0;
        for (const RowText& t : texts)
            total += size_t(t.size());
        char* bytesOf = bytesOnStack;
        if (total > sizeof(bytesOnStack)) {
            bytesOnHeap.resize(total);
            bytesOf = bytesOnHeap.data();
        }
        RowText* narrowed = reinterpret_cast<RowText*>(narrowOnStack);
        if (count > OnStack) {
            narrowOnHeap.resize(count);
            narrowed = narrowOnHeap.data();
        }
        size_t at = 0;
        for (size_t c = 0; c < count; ++c) {
            writeLatin1(bytesOf + at, texts[c]);
            new (narrowed + c) RowText(bytesOf + at, texts[c].size());
            at += size_t(texts[c].size());
        }
        texts = {narrowed, count};
    }
    size_t bytes = count < 0xff ? 2 : 4;
    const bool numberWords = words.numbersAsWords();
    words.rowCoded();
    for (size_t c = 0; c < count; ++c) {
        const RowText& t = texts[c];
        Kept k{};
        k.word = -1;
        if (!numberWords)
            k.isNumber = asNumber(t.latin1().data(), size_t(t.size()), &k.number);
        if (!k.isNumber)
            k.word = wordOf(words, int(c), t);
        if (k.word < 0 && numberWords)
            k.isNumber = asNumber(t.latin1().data(), size_t(t.size()), &k.number);
        kept[c] = k;
        bytes += codedSize(k, size_t(t.size()));
    }
    auto* b = static_cast<std::uint8_t*>(pool ? pool->take(bytes, false) : std::malloc(bytes));
    Q_CHECK_PTR(b);
    b[0] = std::uint8_t(CodedFlag | (pool ? PooledFlag : 0));
    std::uint8_t* p = b + 2;
    if (count < 0xff) {
        b[1] = std::uint8_t(count);
    } else {
        b[1] = 0xff;
        const std::uint16_t n = std::uint16_t(count);
        std::memcpy(b + 2, &n, 2);
        p = b + 4;
    }
    for (size_t c = 0; c < count; ++c) {
        const Kept& k = kept[c];
        const size_t len = size_t(texts[c].size());
        if (k.word >= 64) {
            *p++ = std::uint8_t(TwoByteWord + ((k.word - 64) >> 8));
            *p++ = std::uint8_t(k.word - 64);
        } else if (k.word >= 0) {
            *p++ = std::uint8_t(OneByteWord + k.word);
        } else if (k.isNumber) {
            const int n = k.number.bytes();
            *p++ = std::uint8_t(NumberTag | (k.number.negative ? 0x10 : 0) | k.number.decimals << 2 | (n - 1));
            for (int i = 0; i < n; ++i)
                *p++ = std::uint8_t(k.number.size >> (8 * i));
        } else {
            if (len < NumberTag) {
                *p++ = std::uint8_t(len);
            } else {
                *p++ = LongText;
                const std::uint32_t n = std::uint32_t(len);
                std::memcpy(p, &n, 4);
                p += 4;
            }
            writeLatin1(reinterpret_cast<char*>(p), texts[c]);
            p += len;
        }
    }
    return b;
}

// A block holding the texts, or none when all are empty. The texts may lie
// in the block being replaced: it is let go only afterwards.
std::uint8_t* build(std::span<const RowText> texts, RowPool* pool = nullptr, RowWords* words = nullptr)
{
    while (!texts.empty() && texts.back().isEmpty())
        texts = texts.first(texts.size() - 1); // trailing empty texts need no room
    if (texts.empty())
        return nullptr;
    if (texts.size() > 0xffff)
        texts = texts.first(0xffff);
    size_t total = 0;
    bool wide = false;
    for (const RowText& t : texts) {
        total += size_t(t.size());
        wide = wide || needsWide(t);
    }
    if (words && !wide)
        return buildCoded(texts, pool, *words);
    Layout l;
    l.count = int(texts.size());
    l.wide = wide;
    l.offWidth = total <= 0xff ? 1 : total <= 0xffff ? 2 : 4;
    const size_t bytes = l.charsAt() + total * (wide ? 2 : 1);
    auto* b = static_cast<std::uint8_t*>(pool ? pool->take(bytes) : std::malloc(bytes));
    Q_CHECK_PTR(b);
    b[0] = std::uint8_t((wide ? WideFlag : 0) | (pool ? PooledFlag : 0));
    b[1] = std::uint8_t(l.offWidth);
    const std::uint16_t count = std::uint16_t(l.count);
    std::memcpy(b + 2, &count, 2);
    std::uint8_t* chars = b + l.charsAt();
    size_t at = 0;
    for (int c = 0; c < l.count; ++c) {
        const RowText& t = texts[size_t(c)];
        const size_t len = size_t(t.size());
        if (wide) {
            auto* out = reinterpret_cast<char16_t*>(chars) + at;
            if (t.isWide()) {
                if (len > 0) // an empty text may have no characters to copy from
                    std::memcpy(out, t.utf16().utf16(), len * 2);
            } else {
                for (size_t i = 0; i < len; ++i)
                    out[i] = char16_t(static_cast<unsigned char>(t.latin1().data()[i]));
            }
        } else {
            writeLatin1(reinterpret_cast<char*>(chars) + at, t);
        }
        at += len;
        setEnd(b, l, c, at);
    }
    return b;
}

} // namespace

// ---- RowText -------------------------------------------------------------------

RowText RowText::held(const char* latin1, int n)
{
    RowText t;
    t.m_n = std::clamp(n, 0, HeldRoom);
    if (t.m_n > 0)
        std::memcpy(t.m_room, latin1, size_t(t.m_n));
    t.m_held = true;
    return t;
}

QString RowText::toString() const
{
    if (m_n == 0)
        return {};
    return m_wide ? utf16().toString() : QString(latin1());
}

bool RowText::startsWith(QStringView prefix, Qt::CaseSensitivity cs) const
{
    return m_wide ? utf16().startsWith(prefix, cs) : latin1().startsWith(prefix, cs);
}

int RowText::compare(QStringView other, Qt::CaseSensitivity cs) const
{
    return m_wide ? utf16().compare(other, cs) : latin1().compare(other, cs);
}

int RowText::compare(const RowText& other, Qt::CaseSensitivity cs) const
{
    if (other.m_wide)
        return compare(other.utf16(), cs);
    if (m_wide)
        return utf16().compare(other.latin1(), cs);
    return latin1().compare(other.latin1(), cs);
}

// ---- ColumnWords, RowWords -----------------------------------------------------

namespace {
// FNV-1a: short texts, few words.
std::uint32_t hashOf(std::string_view t)
{
    std::uint32_t h = 2166136261u;
    for (const char ch : t)
        h = (h ^ std::uint8_t(ch)) * 16777619u;
    return h;
}
} // namespace

size_t ColumnWords::slotOf(std::string_view t, std::uint32_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const int w = m_slots[i];
        if (w < 0 || (m_hashes[size_t(w)] == hash && m_words[size_t(w)] == t))
            return i;
    }
}

void ColumnWords::grow()
{
    m_slots.assign(std::max<size_t>(64, m_slots.size() * 2), -1);
    for (size_t w = 0; w < m_words.size(); ++w)
        m_slots[slotOf(m_words[w], m_hashes[w])] = int(w);
}

int ColumnWords::codeOf(std::string_view latin1)
{
    if (m_off)
        return -1;
    ++m_tries;
    if (m_slots.empty())
        grow();
    const std::uint32_t hash = hashOf(latin1);
    const size_t slot = slotOf(latin1, hash);
    if (m_slots[slot] >= 0)
        return m_slots[slot];
    // After a thousand texts, a column of which more than a quarter were new
    // is one that seldom repeats: its rows keep their texts from here on.
    if (m_tries >= 1024 && qint64(m_words.size()) * 4 > m_tries) {
        m_off = true;
        return -1;
    }
    if (m_words.size() >= size_t(MaxWords))
        return -1;
    const int code = int(m_words.size());
    m_words.emplace_back(latin1);
    m_hashes.push_back(hash);
    m_slots[slot] = code;
    if (m_words.size() * 2 > m_slots.size())
        grow();
    return code;
}

size_t ColumnWords::bytes() const
{
    size_t n = m_slots.capacity() * sizeof(int) + m_hashes.capacity() * sizeof(std::uint32_t)
        + m_words.size() * sizeof(std::string);
    for (const std::string& w : m_words)
        n += w.capacity() >= sizeof(std::string) ? w.capacity() + 1 : 0;
    return n;
}

ColumnWords& RowWords::column(int c)
{
    if (m_columns.size() <= size_t(c))
        m_columns.resize(size_t(c) + 1);
    return m_columns[size_t(c)];
}

size_t RowWords::bytes() const
{
    size_t n = m_columns.capacity() * sizeof(ColumnWords);
    for (const ColumnWords& c : m_columns)
        n += c.bytes();
    return n;
}

// ---- RowTexts ------------------------------------------------------------------

// ---- RowPool -------------------------------------------------------------------

void* RowPool::take(size_t bytes, bool even)
{
    if (even && (m_used & 1))
        ++m_used; // UTF-16 texts need an even address
    if (m_chunks.empty() || m_used + bytes > m_size) {
        // Chunks of 256 KiB; a larger block gets a chunk of its own size.
        m_size = std::max<size_t>(bytes, 256 * 1024);
        m_chunks.emplace_back(new std::uint8_t[m_size]);
        m_total += m_size;
        m_used = 0;
    }
    void* p = m_chunks.back().get() + m_used;
    m_used += bytes;
    return p;
}

void RowPool::release()
{
    m_chunks.clear();
    m_used = m_size = m_total = 0;
}

void RowPool::swap(RowPool& other) noexcept
{
    std::swap(m_chunks, other.m_chunks);
    std::swap(m_used, other.m_used);
    std::swap(m_size, other.m_size);
    std::swap(m_total, other.m_total);
}

void RowTexts::Free::operator()(void* p) const
{
    if (!(static_cast<const std::uint8_t*>(p)[0] & PooledFlag))
        std::free(p);
}

bool RowTexts::pooled() const { return m_block && (m_block[0] & PooledFlag); }

bool RowTexts::coded() const { return m_block && (m_block[0] & CodedFlag); }

RowTexts RowTexts::plain(const RowWords* words) const
{
    RowTexts out;
    if (!coded()) {
        out = *this;
        return out;
    }
    const std::vector<RowText> texts = views(count(), words);
    out.m_block.reset(build(texts));
    return out;
}

RowTexts::RowTexts(const RowTexts& other) { *this = other; }

RowTexts& RowTexts::operator=(const RowTexts& other)
{
    if (this == &other)
        return *this;
    if (!other.m_block) {
        m_block.reset();
        return *this;
    }
    const size_t n = other.bytes();
    auto* b = static_cast<std::uint8_t*>(std::malloc(n));
    Q_CHECK_PTR(b);
    std::memcpy(b, other.m_block.get(), n);
    b[0] &= std::uint8_t(~PooledFlag); // a copy is a block of its own
    m_block.reset(b);
    return *this;
}

RowTexts::RowTexts(std::span<const RowText> texts, RowPool* pool, RowWords* words)
    : m_block(build(texts, pool, words))
{
}

void RowTexts::assign(const QString* cells, int n, RowPool* pool, RowWords* words)
{
    // The views of a row's texts: on the stack for any usual row, as a
    // year's list makes a row at a time.
    constexpr int kOnStack = 48;
    RowText onStack[kOnStack];
    std::vector<RowText> onHeap;
    RowText* texts = onStack;
    n = qMax(n, 0);
    if (n > kOnStack) {
        onHeap.resize(size_t(n));
        texts = onHeap.data();
    }
    for (int c = 0; c < n; ++c)
        texts[c] = RowText(reinterpret_cast<const char16_t*>(cells[c].utf16()), cells[c].size());
    m_block.reset(build({texts, size_t(n)}, pool, words));
}

int RowTexts::count() const
{
    if (!m_block)
        return 0;
    if (coded()) {
        const std::uint8_t* first = nullptr;
        return codedCount(m_block.get(), &first);
    }
    return layoutOf(m_block.get()).count;
}

RowText RowTexts::at(int c, const RowWords* words) const
{
    if (!m_block || c < 0)
        return {};
    const std::uint8_t* b = m_block.get();
    if (b[0] & CodedFlag) {
        const std::uint8_t* p = nullptr;
        if (c >= codedCount(b, &p))
            return {};
        for (int i = 0; i < c; ++i)
            p = skipCoded(p);
        const Coded t = codedAt(p);
        if (t.isNumber) {
            char room[RowText::HeldRoom];
            return RowText::held(room, writeNumber(room, t.number));
        }
        if (t.word < 0)
            return RowText(t.chars, qsizetype(t.size));
        Q_ASSERT(words);
        const std::string_view w = words->word(c, t.word);
        return RowText(w.data(), qsizetype(w.size()));
    }
    const Layout l = layoutOf(b);
    if (c >= l.count)
        return {};
    const size_t begin = c == 0 ? 0 : endOf(b, l, c - 1);
    const size_t end = endOf(b, l, c);
    const std::uint8_t* chars = b + l.charsAt();
    if (l.wide)
        return RowText(reinterpret_cast<const char16_t*>(chars) + begin, qsizetype(end - begin));
    return RowText(reinterpret_cast<const char*>(chars) + begin, qsizetype(end - begin));
}

void RowTexts::sizes(int first, int last, const RowWords* words, int* out) const
{
    std::fill(out, out + std::max(0, last - first + 1), 0);
    if (!m_block || last < first)
        return;
    const std::uint8_t* b = m_block.get();
    if (!(b[0] & CodedFlag)) {
        const Layout l = layoutOf(b);
        for (int c = std::max(first, 0); c <= last && c < l.count; ++c)
            out[c - first] = int(endOf(b, l, c) - (c == 0 ? 0 : endOf(b, l, c - 1)));
        return;
    }
    const std::uint8_t* p = nullptr;
    const int n = std::min(codedCount(b, &p), last + 1);
    for (int c = 0; c < n; ++c, p = skipCoded(p)) {
        if (c < first)
            continue;
        const Coded t = codedAt(p);
        if (t.isNumber) {
            char room[RowText::HeldRoom];
            out[c - first] = writeNumber(room, t.number);
        } else {
            out[c - first] = t.word < 0 ? int(t.size) : int(words->word(c, t.word).size());
        }
    }
}

std::vector<RowText> RowTexts::views(int n, const RowWords* words) const
{
    std::vector<RowText> texts;
    texts.reserve(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        texts.push_back(at(i, words));
    return texts;
}

void RowTexts::set(int c, const QString& t, const RowWords* words)
{
    if (c < 0)
        return;
    std::vector<RowText> texts = views(qMax(count(), c + 1), words);
    texts[size_t(c)] = RowText(reinterpret_cast<const char16_t*>(t.utf16()), t.size());
    m_block.reset(build(texts));
}

void RowTexts::resize(int n, const RowWords* words)
{
    if (n >= count())
        return; // the missing texts read as empty already
    m_block.reset(build(views(n, words)));
}

QStringList RowTexts::toList(int n, const RowWords* words) const
{
    QStringList out;
    out.reserve(n);
    for (int c = 0; c < n; ++c)
        out << text(c, words);
    return out;
}

size_t RowTexts::bytes() const
{
    if (!m_block)
        return 0;
    const std::uint8_t* b = m_block.get();
    if (b[0] & CodedFlag) {
        const std::uint8_t* p = nullptr;
        const int n = codedCount(b, &p);
        for (int i = 0; i < n; ++i)
            p = skipCoded(p);
        return size_t(p - b);
    }
    const Layout l = layoutOf(b);
    return l.charsAt() + endOf(b, l, l.count - 1) * (l.wide ? 2 : 1);
}
