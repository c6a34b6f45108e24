#include "server/HttpGuards.h"

#include <QString>
#include <QStringList>

#include <httplib.h>

#include <chrono>

#include <zlib.h>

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

bool takeOverInflating(httplib::Request& req)
{
    if (req.method != "POST" || !isRpcPath(req.path) || req.get_header_value_count("Content-Encoding") != 1
        || req.get_header_value("Content-Encoding") != "deflate")
        return false;
    req.headers.erase("Content-Encoding");
    return true;
}

namespace {

struct KeptInflater {
    z_stream zs{};
    bool ready = false;
    // Zlib or gzip, told by the stream's header, as the HTTP layer reads a "deflate" body.
    KeptInflater() { ready = inflateInit2(&zs, 15 + 32) == Z_OK; }
    ~KeptInflater()
    {
        if (ready)
            inflateEnd(&zs);
    }
};

} // namespace

Inflated inflateBody(const std::string& compressed, qsizetype cap, std::string* out)
{
    thread_local KeptInflater inf;
    z_stream& zs = inf.zs;
    if (!inf.ready || inflateReset(&zs) != Z_OK)
        return Inflated::Broken;
    // The HTTP layer's steps: 16 kB of output at a time, each handed on whole unless the step failed; a step that
    // takes no input ends the reading as broken (data after the stream's end among them).
    char piece[16 * 1024];
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    zs.avail_in = uInt(compressed.size());
    int rc = Z_OK;
    while (zs.avail_in > 0) {
        zs.next_out = reinterpret_cast<Bytef*>(piece);
        zs.avail_out = uInt(sizeof(piece));
        const uInt before = zs.avail_in;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (zs.avail_in == before || rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR)
            return Inflated::Broken;
        const size_t n = sizeof(piece) - zs.avail_out;
        if (qsizetype(out->size() + n) > cap)
            return Inflated::TooLarge;
        out->append(piece, n);
    }
    return rc == Z_OK || rc == Z_STREAM_END ? Inflated::Ok : Inflated::Broken;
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
