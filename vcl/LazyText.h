#pragma once
// Text offered to the desktop's clipboard or primary selection that is built only when
// a program asks for it: selecting a whole long text costs nothing until it is pasted.

#include <QMimeData>

#include <functional>

namespace vcl {

class LazyText final : public QMimeData {
    Q_OBJECT
public:
    using Source = std::function<QString()>;
    explicit LazyText(Source source) : source_(std::move(source)) {}

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    Source source_;
};

}  // namespace vcl
