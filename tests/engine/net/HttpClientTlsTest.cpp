// The HTTP client must verify https peers: a loopback TLS server with a self-signed certificate is refused
// before any request reaches it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "support/MainThreadPump.h"
#include "support/TestSupport.h"

namespace {

using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;

// Sends one https request to a loopback TLS listener whose certificate is signed with its own key,
// and expects the client to report an error without sending anything. The server's constructor
// builds the certificate, binds a port and starts a thread that handles one connection. The test
// then sends the request and pumps the main thread until the callback has counted a response. The
// server thread reports back to the test through one atomic flag, and the destructor joins that
// thread.
constexpr int kCertificateLifetimeSeconds = 3600;

class Receiver : public eng::Ref {
public:
    void OnResponse(HttpClient*, HttpResponse* response) {
        ++calls;
        succeed = response->isSucceed();
        code = response->getResponseCode();
        error = response->getErrorBuffer();
    }
    int calls = 0;
    // Starts as true, and the code as -1, so that the false and 0 the test expects can only come
    // from a delivered response.
    bool succeed = true;
    long code = -1;
    std::string error;
};

// One TLS listener on 127.0.0.1 that accepts a single connection and records whether a request line
// arrived over it.
class SelfSignedTlsServer {
public:
    SelfSignedTlsServer() {
        mKey = EVP_EC_gen("P-256");
        mCertificate = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(mCertificate), 1);
        // The validity starts now and lasts an hour, so the dates give the client no reason of
        // their own to refuse the certificate.
        X509_gmtime_adj(X509_getm_notBefore(mCertificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(mCertificate), kCertificateLifetimeSeconds);
        X509_set_pubkey(mCertificate, mKey);
        X509_NAME* name = X509_get_subject_name(mCertificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(mCertificate, name);
        // The signature covers the fields set above, so signing comes last. Issuer equal to
        // subject, signed with the subject's own key, is what makes the certificate self-signed.
        X509_sign(mCertificate, mKey, EVP_sha256());

        mContext = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(mContext, mCertificate);
        SSL_CTX_use_PrivateKey(mContext, mKey);

        mListener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still 0 here, which lets the system pick a free one; getsockname then reads
        // back which it was.
        bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(mListener, 1);
        socklen_t length = sizeof address;
        getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        // Started last, because Serve uses the context and the listener as soon as it runs.
        mThread = std::thread([this] { Serve(); });
    }

    ~SelfSignedTlsServer() {
        shutdown(mListener, SHUT_RDWR);  // ends a pending accept
        // Joined before anything is closed or freed, since Serve may still be using the listener
        // and the context.
        mThread.join();
        close(mListener);
        SSL_CTX_free(mContext);
        X509_free(mCertificate);
        EVP_PKEY_free(mKey);
    }

    int GetPort() const { return mPort; }
    bool SawRequest() const { return mSawRequest; }

private:
    void Serve() {
        const int connection = accept(mListener, nullptr, nullptr);
        if (connection < 0) return;
        SSL* ssl = SSL_new(mContext);
        SSL_set_fd(ssl, connection);
        // The flag needs both a finished handshake and at least one decrypted byte. A client that
        // rejects the certificate breaks off the handshake, so the read is never reached.
        if (SSL_accept(ssl) == 1) {
            char buffer[256];
            mSawRequest = SSL_read(ssl, buffer, sizeof buffer) > 0;
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        close(connection);
    }

    EVP_PKEY* mKey = nullptr;
    X509* mCertificate = nullptr;
    SSL_CTX* mContext = nullptr;
    int mListener = -1;
    int mPort = 0;
    std::thread mThread;
    std::atomic<bool> mSawRequest{false};
};

TEST(HttpClientTlsTest, SelfSignedPeerIsRefused) {
    eng::MainThreadQueue::instance().setMainThread();
    SelfSignedTlsServer server;
    ASSERT_GT(server.GetPort(), 0);
    testing_support::LogCapture log;
    auto* receiver = new Receiver();
    auto* request = new HttpRequest();
    request->setUrl("https://127.0.0.1:" + std::to_string(server.GetPort()) + "/hello");
    request->setResponseCallback(receiver, eng::HttpResponseSelector(&Receiver::OnResponse));
    HttpClient::instance()->send(request);
    request->release();
    testing_support::PumpMainThreadUntil([receiver] { return receiver->calls != 0; });
    ASSERT_EQ(receiver->calls, 1);
    EXPECT_FALSE(receiver->succeed);
    EXPECT_EQ(receiver->code, 0);
    // Ties the failure to the certificate; a refused connection or a timeout would also give code
    // 0.
    EXPECT_NE(receiver->error.find("certificate"), std::string::npos) << receiver->error;
    EXPECT_FALSE(server.SawRequest()) << "no request may travel over an unverified connection";
    EXPECT_TRUE(log.HasErrors());
    receiver->release();
}

}  // namespace
