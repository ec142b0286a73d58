// Choosing the window's renderer: software OpenGL is recognised by its renderer string, and a
// machine's GPU by its device nodes.
#include "engine/app/renderer_choice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(RendererChoice, TellsSoftwareRasterisersFromGpus) {
    struct Case {
        const char* name;
        bool software;
    };
    // The AMD entry names LLVM just as llvmpipe does, so that word alone must not mark a renderer
    // as software. An empty name counts as not software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Intel(R) HD Graphics 620 (KBL GT2)", false},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"GDI Generic", true},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49, 6.1.0-18-amd64)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::isSoftwareGlRenderer(c.name), c.software) << c.name;
}

TEST(RendererChoice, FindsAGpuByItsDeviceNodes) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root =
        fs::temp_directory_path() / ("renderer-choice-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "dri");
    // The temporary stream creates an empty file and closes it at the end of the statement. The
    // parent folder must exist already, as a failed open is not reported here.
    auto touch = [&](const fs::path& p) { std::ofstream(root / p) << ""; };

    EXPECT_FALSE(engine::hasGpuDevice(root / "missing"));
    EXPECT_FALSE(engine::hasGpuDevice(root));  // an empty dri folder
    touch("dri/by-path");
    EXPECT_FALSE(engine::hasGpuDevice(root));
    touch("dri/renderD128");
    EXPECT_TRUE(engine::hasGpuDevice(root));
    // Removed so that card0 has to be enough by itself, without a render node beside it.
    fs::remove(root / "dri/renderD128");
    touch("dri/card0");
    EXPECT_TRUE(engine::hasGpuDevice(root));
    // With the whole dri folder gone, nvidiactl is the one remaining sign of a GPU.
    fs::remove_all(root / "dri");
    touch("nvidiactl");
    EXPECT_TRUE(engine::hasGpuDevice(root));
    fs::remove_all(root);
}
