#include "enquiry/pictures/PictureForms.h"

#include "frame/uBase.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QLabel>
#include <QPointer>

namespace pictures {

QLabel* pageHeading(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    QFont f = formFont(15);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #1C4E8C;"));
    return label;
}

QString uploadPictureFile(AppContext& context, QWidget* parent, const QString& kind, const QString& title,
                          const QString& path, const QString& content)
{
    QPointer<QWidget> guard(parent);
    rpc::Value reply;
    const bool ok = context.remoteAccess->UpdateFile(kind, title, path, content, reply);
    if (ok && reply.isRecord())
        return reply.record().text(u"FileID");
    if (reply.isError())
        context.services().messageDlg(reply.errorText(), ui::Icon::Error, ui::Ok, guard);
    return {};
}

}  // namespace pictures
