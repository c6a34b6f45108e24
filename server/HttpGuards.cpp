#include "server/HttpGuards.h"

#include <QString>
#include <QStringList>

#include <httplib.h>

#include <chrono>

namespace server::http {

namespace {

using HR = httplib::Server::HandlerResponse;

bool isRpcPath(const std::string& p)
{
    return p == "/$System" || p == "/$Business";
}

// The demo payment pages (mounted by demo servers only): shown by GET, confirmed by POST.
bool isPaymentPage(const std::string& p)
{
    return p == "/Plus/alipay/default.aspx" || p == "/Plus/99bill/KqPay.aspx";
}

qsizetype bodyCap(const std::string& path)
{
    return isRpcPath(path) ? kRpcBodyBytes : kSuggestBodyBytes;
}

} // namespace

void installGuards(httplib::Server& server)
{
    server.set_read_timeout(kReadTimeoutSeconds, 0);
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        auto refuse = [&res](int status) {
            res.status = status;
            res.set_header("Connection", "close");
            return HR::Handled;
        };
        const bool post = req.method == "POST";
        const bool get = req.method == "GET" || req.method == "HEAD";
        const bool known = (post && (isRpcPath(req.path) || req.path == "/Autocomplete.svc"))
                           || (get && req.path.rfind("/update/", 0) == 0) || ((get || post) && isPaymentPage(req.path));
        if (!known)
            return refuse(404);
        if (post && req.has_header("Content-Length")) {
            bool ok = false;
            const qlonglong length = QString::fromStdString(req.get_header_value("Content-Length")).toLongLong(&ok);
            if (!ok || length < 0 || length > bodyCap(req.path))
                return refuse(413);
        }
        // One range serves a resumed download; many ranges of one file only make the answer large.
        if (get && req.has_header("Range")
            && QString::fromStdString(req.get_header_value("Range")).count(u',') > 0)
            return refuse(416);
        return HR::Unhandled;
    });
}

BodyRead readBody(const httplib::ContentReader& reader, qsizetype cap, std::string* out)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kBodySeconds);
    BodyRead result = BodyRead::Ok;
    // The HTTP layer inflates a compressed body piece by piece; the cap counts what it inflated to.
    reader([&](const char* data, size_t n) {
        if (std::chrono::steady_clock::now() > deadline) {
            result = BodyRead::TooSlow;
            return false;
        }
        if (qsizetype(out->size() + n) > cap) {
            result = BodyRead::TooLarge;
            return false;
        }
        out->append(data, n);
        return true;
    });
    return result;
}

void refuseBody(httplib::Response& res, BodyRead why)
{
    res.status = why == BodyRead::TooLarge ? 413 : 408;
    res.set_header("Connection", "close");
}

bool acceptsDeflate(const httplib::Request& req)
{
    const QString header = QString::fromStdString(req.get_header_value("Accept-Encoding"));
    for (const QString& part : header.split(u',', Qt::SkipEmptyParts)) {
        const QString coding = part.section(u';', 0, 0).trimmed();
        if (coding.compare(u"deflate", Qt::CaseInsensitive) != 0 && coding != u"*")
            continue;
        // "deflate;q=0" declines it.
        const QString q = part.section(u';', 1).trimmed().remove(u' ');
        if (q.startsWith(u"q=") && q.mid(2).toDouble() <= 0)
            return false;
        return true;
    }
    return false;
}

} // namespace server::http
