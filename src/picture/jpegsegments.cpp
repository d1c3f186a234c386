/*
 * Walks a JPEG's header segments as a forward-only cursor. next() reads each marker and length and
 * records how much payload is left; payload() reads part of it; the following next() skips
 * whatever is still unread.
 */
#include "jpegsegments.h"

#include <QIODevice>
#include <algorithm>

bool JpegSegments::isJpeg(const QByteArray& head)
{
    return head.startsWith("\xff\xd8");
}

bool JpegSegments::next()
{
    if (!m_started) {
        m_started = true;
        if (!isJpeg(m_device.read(2)))
            return false;
        m_consumed = 2;
    }
    // The rest of the segment before, unless it was read.
    if (m_unread > 0 && m_device.skip(m_unread) != m_unread)
        return false;
    m_unread = 0;
    while (m_consumed < MaxHeaderBytes) {
        const QByteArray marker = m_device.read(2);
        if (marker.size() < 2 || quint8(marker.at(0)) != 0xff)
            return false;
        int code = quint8(marker.at(1));
        m_consumed += 2;
        // Fill bytes may stand before a marker.
        while (code == 0xff && m_consumed < MaxHeaderBytes) {
            const QByteArray fill = m_device.read(1);
            if (fill.isEmpty())
                return false;
            code = quint8(fill.at(0));
            ++m_consumed;
        }
        if (code == 0xda || code == 0xd9) // the picture data, or the end
            return false;
        if ((code >= 0xd0 && code <= 0xd7) || code == 0x01)
            continue; // markers without a length
        const QByteArray length = m_device.read(2);
        if (length.size() < 2)
            return false;
        // The length field counts its own two bytes: a field of 0x0010 gives a 14-byte payload,
        // and a field below 2 ends the walk.
        const qint64 size = (quint8(length.at(0)) << 8 | quint8(length.at(1))) - 2;
        if (size < 0)
            return false;
        m_consumed += 2 + size;
        m_marker = code;
        m_size = size;
        m_unread = size;
        return true;
    }
    return false;
}

QByteArray JpegSegments::payload(qint64 most)
{
    const qint64 wanted = std::min(most, m_unread);
    const QByteArray bytes = m_device.read(wanted);
    // Only what was actually read is subtracted, so next() skips exactly the rest: payload(6) of a
    // 100-byte segment leaves 94.
    m_unread -= bytes.size();
    return bytes;
}
