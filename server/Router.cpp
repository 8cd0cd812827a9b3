#include "Router.hpp"

#include <charconv>
#include <iostream>
#include <string_view>

namespace vz::server {

namespace {

// Routes are regular expressions: the dots of a script's name stand for themselves.
std::string pattern(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// The generic refusals, logged so that an operator sees why a client was turned away. Values of
// the request are never logged: some of them are credentials.
bool refusal(const std::string& reply) {
    return reply == Router::INVALID_CREDENTIALS || reply == Router::BAD_VERSION ||
           reply == Router::BAD_SIGNATURE || reply == "fail" || reply == "invalid request";
}

enum class Form { Read, TooLarge, Broken };

// The form of a POST, read through the library's reader, which inflates a compressed body: the
// inflated size is bounded like the raw one.
Form readForm(const httplib::Request& request, const httplib::ContentReader& reader,
              httplib::Params& values) {
    std::string body;
    bool tooLarge = false;
    const bool read = reader([&body, &tooLarge](const char* data, std::size_t size) {
        tooLarge = size > Router::MAX_REQUEST - body.size();
        if (tooLarge) return false;
        body.append(data, size);
        return true;
    });
    if (!read) return tooLarge ? Form::TooLarge : Form::Broken;
    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
        httplib::detail::parse_query_text(body, values);
    return Form::Read;
}

} // namespace

std::string ScriptRequest::get(const std::string& name) const {
    const auto found = values_.find(name);
    return found != values_.end() ? found->second : "";
}

bool Router::versionAccepted(const std::string& text) {
    int version = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    return error == std::errc() && end == text.data() + text.size() && version >= PROTOCOL_VERSION;
}

std::string Router::run(const Script& handler, const ScriptRequest& request) {
    try {
        Database::Session session(db_, Database::Access::Read);
        std::string reply = handler(request);
        session.commit();
        return reply;
    } catch (const Database::WriteNeeded&) {
        Database::Session session(db_, Database::Access::Write);
        std::string reply = handler(request);
        session.commit();
        return reply;
    }
}

void Router::add(const std::string& script, Script handler, const std::string& type) {
    // `from` is the sender's address, for the log.
    auto serve = [this, script, type, handler = std::move(handler)](const std::string& from,
                                                                    const ScriptRequest& request,
                                                                    httplib::Response& response) {
        try {
            const std::string reply = run(handler, request);
            if (refusal(reply))
                std::cerr << "vocabrazor-server: " << script << " refused a request from " << from
                          << ": " << reply << '\n';
            response.set_content(reply, type);
        } catch (const std::exception& e) {
            std::cerr << "vocabrazor-server: " << script << " failed: " << e.what() << '\n';
            response.status = 500;
            response.set_content("server error", PLAIN_TEXT);
        }
    };
    server_.Get(pattern(FOLDER + script),
                [serve](const httplib::Request& request, httplib::Response& response) {
                    serve(request.remote_addr, ScriptRequest(request.params, false), response);
                });
    server_.Post(pattern(FOLDER + script), [serve](const httplib::Request& request,
                                                   httplib::Response& response,
                                                   const httplib::ContentReader& reader) {
        httplib::Params values = request.params;
        Form form = readForm(request, reader, values);
        // The library refuses a raw body over the limit itself.
        if (response.status == 413) form = Form::TooLarge;
        if (form != Form::Read) {
            response.status = form == Form::TooLarge ? 413 : 400;
            response.set_content(
                form == Form::TooLarge ? "request too large" : "incomplete request", PLAIN_TEXT);
            return;
        }
        serve(request.remote_addr, ScriptRequest(std::move(values), true), response);
    });
}

} // namespace vz::server
