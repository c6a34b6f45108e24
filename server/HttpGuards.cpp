#include "server/HttpGuards.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <httplib.h>

#include <chrono>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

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

BodyRead readBody(const httplib::ContentReader& reader, qsizetype cap, std::string* out, qsizetype announced)
{
    if (announced > 0)
        out->reserve(size_t(std::min(announced, cap)));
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
    // A file's bytes travel as base64, which deflates to about three quarters: room for half as much again as the
    // stream takes them without a copy into a doubled buffer; text inflates to more, and grows as it comes.
    out->reserve(size_t(std::min(qsizetype(compressed.size()) / 2 * 3, cap)));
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

namespace {

// The weight the request's Accept-Encoding gives a content coding: that of its own entry, else that of "*"; none
// when the header names neither. Read on every call: no copy of the header is made.
std::optional<double> weightOf(const httplib::Request& req, std::string_view coding)
{
    const auto trim = [](std::string_view v) {
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
            v.remove_prefix(1);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
            v.remove_suffix(1);
        return v;
    };
    const auto sameLetters = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    const auto found = req.headers.find("Accept-Encoding");
    if (found == req.headers.end())
        return std::nullopt;
    std::string_view rest = found->second;
    std::optional<double> any;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const size_t semicolon = part.find(';');
        const std::string_view name = trim(part.substr(0, semicolon));
        const bool own = sameLetters(name, coding);
        if (!own && name != "*")
            continue;
        // "deflate;q=0" declines it.
        double weight = 1.0;
        if (semicolon != std::string_view::npos) {
            std::string q(trim(part.substr(semicolon + 1)));
            q.erase(std::remove(q.begin(), q.end(), ' '), q.end());
            if (q.size() >= 2 && q[0] == 'q' && q[1] == '=')
                weight = QByteArray::fromStdString(q.substr(2)).toDouble();
        }
        if (own)
            return weight;
        any = weight;
    }
    return any;
}

} // namespace

bool acceptsDeflate(const httplib::Request& req)
{
    return weightOf(req, "deflate").value_or(0) > 0;
}

bool acceptsIdentity(const httplib::Request& req)
{
    // Unnamed, the body as it is stays acceptable.
    return weightOf(req, "identity").value_or(1) > 0;
}

} // namespace server::http
