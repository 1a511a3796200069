/*
 * Streams XML into an in-memory byte array through a Qt writer, which is set up and has its
 * document started at construction. finish ends the document once and returns the bytes, and
 * saveTo writes them to disk.
 */
#include "platform/net/XmlWriter.h"

#include "platform/sys/SafeSave.h"

#include <QBuffer>
#include <QXmlStreamWriter>

namespace platform {

struct XmlWriter::Impl {
    QByteArray bytes;
    QBuffer buffer{&bytes};
    QXmlStreamWriter writer;
    // Keeps a second finish, as when saveTo follows finish, from ending the document twice.
    bool finished = false;
};

XmlWriter::XmlWriter() : impl_(std::make_unique<Impl>())
{
    impl_->buffer.open(QIODevice::WriteOnly);
    impl_->writer.setDevice(&impl_->buffer);
    impl_->writer.setAutoFormatting(true);
    impl_->writer.writeStartDocument(QStringLiteral("1.0"));
}

// Defined here, where Impl is complete, because unique_ptr's deleter needs the full type.
XmlWriter::~XmlWriter() = default;

void XmlWriter::startElement(const std::string& name) { impl_->writer.writeStartElement(QString::fromStdString(name)); }

void XmlWriter::attribute(const std::string& name, const std::string& value)
{
    impl_->writer.writeAttribute(QString::fromStdString(name), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

void XmlWriter::text(const std::string& text)
{
    impl_->writer.writeCharacters(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void XmlWriter::endElement() { impl_->writer.writeEndElement(); }

std::string XmlWriter::finish()
{
    if (!impl_->finished) {
        impl_->writer.writeEndDocument();
        impl_->finished = true;
    }
    return std::string(impl_->bytes.constData(), static_cast<std::size_t>(impl_->bytes.size()));
}

bool XmlWriter::saveTo(const std::string& path)
{
    return WriteFileAtomically(path, finish());
}

} // namespace platform
