#pragma once
// The indicator's stream cut into frames, whatever the bytes' arrival: bytes
// go in as the port delivers them, complete frames come out. No port.
//
// A frame ends at its end mark (CR, LF or ETX, kept in the frame) or when it
// holds the input length of bytes. A frame has a known start: the start mark
// STX, or the byte after an end mark. Bytes whose start is not known (the
// tail of a frame when the port opens, noise, a run of text longer than the
// input length) are dropped until the next start or end mark, so a fragment
// is never given out as a frame. An STX inside a frame drops what came
// before it. A partial frame waits for the next bytes.
#include <QByteArray>
#include <QList>

class FrameAssembler {
public:
    static constexpr char Stx = '\x02';
    static constexpr char Etx = '\x03';
    // The longest frame kept when no input length is set.
    static constexpr int LongestFrame = 256;

    // inputLength 0 or less: frames end at their end marks alone.
    explicit FrameAssembler(qsizetype inputLength = 0) { setInputLength(inputLength); }
    void setInputLength(qsizetype inputLength);

    // The frames the bytes complete, oldest first.
    QList<QByteArray> feed(const QByteArray& bytes);
    // Forgets the partial frame and the start (the port opened again).
    void reset();

    static bool isEndMark(char c) { return c == '\r' || c == '\n' || c == Etx; }

private:
    void complete(QList<QByteArray>& out);

    QByteArray m_partial;
    bool m_known = false; // the partial frame's start is known
    bool m_afterEnd = false; // the last byte was an end mark
    qsizetype m_length = LongestFrame;
};
