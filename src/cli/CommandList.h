// The commands of vok-cli, in the order --help lists them. Each one lives in
// a file of its own (ChartCommands.cpp, CheckCommand.cpp, TransferCommand.cpp,
// SimulateCommand.cpp, RenderCommand.cpp, PrintCommand.cpp, FieldCommand.cpp)
// that defines a `const Command kXxxCommand`; registering a command is its
// one line here. Included twice by Main.cpp.
VOK_CLI_COMMAND(kCompileCommand)
VOK_CLI_COMMAND(kResaveCommand)
VOK_CLI_COMMAND(kCheckCommand)
VOK_CLI_COMMAND(kTransferCommand)
VOK_CLI_COMMAND(kSimulateCommand)
#ifdef VOK_HAVE_RENDER
VOK_CLI_COMMAND(kRenderCommand)
VOK_CLI_COMMAND(kPrintCommand)
VOK_CLI_COMMAND(kFieldCommand)
#endif
