// The self-update checks the signature of the whole downloaded program file
// before it is put in place; the user waits for it after the download.
#include "settings/appupdate.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <benchmark/benchmark.h>

namespace {

void BM_UpdateSignatureCheck(benchmark::State& state)
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    QByteArray publicKey(32, '\0');
    size_t n = 32;
    EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(publicKey.data()), &n);
    const QByteArray program(static_cast<qsizetype>(state.range(0)), 'p');
    QByteArray sig(64, '\0');
    n = 64;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &n,
                   reinterpret_cast<const unsigned char*>(program.constData()), program.size());
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    for (auto _ : state) {
        if (!tavo::VerifyUpdateSignature(program, sig, publicKey))
            state.SkipWithError("signature rejected");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateSignatureCheck)->Arg(1 << 20)->Arg(40 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
