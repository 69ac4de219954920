#include "scanresult_p.h"

#include "handover_p.h"

namespace Zolvar {

ScanResult::ScanResult()
    : d(new ScanResultPrivate)
{ }

// Results travel from the worker to the filter's thread by copy (handover_p.h); in a
// ThreadSanitizer build each copy tells the sanitizer so, in every other build it is a plain copy.
ScanResult::ScanResult(const ScanResult &other)
    : d(other.d)
{
    HandOver::publish();
}

ScanResult &ScanResult::operator=(const ScanResult &other)
{
    d = other.d;
    HandOver::publish();
    return *this;
}
ScanResult::~ScanResult() = default;

bool ScanResult::operator==(const ScanResult &other) const
{
    return d->content == other.d->content && d->boundingRect == other.d->boundingRect
        && d->format == other.d->format;
}

bool ScanResult::hasContent() const
{
    return !d->content.isNull();
}

QVariant ScanResult::content() const
{
    return d->content;
}

bool ScanResult::hasText() const
{
    return d->content.userType() == QMetaType::QString;
}

QString ScanResult::text() const
{
    return hasText() ? d->content.toString() : QString();
}

bool ScanResult::hasBinaryData() const
{
    return d->content.userType() == QMetaType::QByteArray;
}

QByteArray ScanResult::binaryData() const
{
    return hasBinaryData() ? d->content.toByteArray() : QByteArray();
}

Format::BarcodeFormat ScanResult::format() const
{
    return d->format;
}

QRect ScanResult::boundingRect() const
{
    return d->boundingRect;
}

QString ScanResult::decodedText() const
{
    return hasText() ? text() : d->decodedText;
}

QString ScanResult::reader() const
{
    return d->reader;
}

bool ScanResult::isGs1() const
{
    return d->gs1;
}

} // namespace Zolvar
