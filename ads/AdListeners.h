// The listeners a show or load request hands to the ad managers: each callback logs its line and
// then calls the stored function, if one is set. A listener is made per request and kept by the
// placement wrapper until the next request replaces it. Main thread.
#pragma once

#include <functional>
#include <string>

using TTListenerParams1 = std::function<void(const std::string& codeID)>;
using TTListenerParams2 = std::function<void(const std::string& codeID, const std::string& message)>;

class AdLoadListener {
public:
    TTListenerParams1 success;
    TTListenerParams2 error;

    void onSuccess(const std::string& codeID);
    void onError(const std::string& codeID, const std::string& message);
};

class AdShowListener {
public:
    TTListenerParams1 clicked, shown, dismissed, completed, closed;
    TTListenerParams2 error;

    void onAdClicked(const std::string& codeID);
    void onAdShow(const std::string& codeID);
    void onDissmiss(const std::string& codeID);
    void onComplete(const std::string& codeID);
    void onClose(const std::string& codeID);
    void onError(const std::string& codeID, const std::string& message);
};
