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

} // namespace

std::string ScriptRequest::get(const std::string& name) const {
    return request_.has_param(name.c_str()) ? request_.get_param_value(name.c_str()) : "";
}

bool Router::versionAccepted(const std::string& text) {
    int version = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    return error == std::errc() && end == text.data() + text.size() && version >= PROTOCOL_VERSION;
}

void Router::add(const std::string& script, Script handler, const std::string& type) {
    auto serve = [script, type, handler = std::move(handler)](const httplib::Request& request,
                                                              httplib::Response& response) {
        try {
            const std::string reply = handler(ScriptRequest(request));
            if (refusal(reply))
                std::cerr << "vocabrazor-server: " << script << " refused a request from "
                          << request.remote_addr << ": " << reply << '\n';
            response.set_content(reply, type);
        } catch (const std::exception& e) {
            std::cerr << "vocabrazor-server: " << script << " failed: " << e.what() << '\n';
            response.status = 500;
            response.set_content("server error", PLAIN_TEXT);
        }
    };
    server_.Get(pattern(FOLDER + script), serve);
    server_.Post(pattern(FOLDER + script), serve);
}

} // namespace vz::server
