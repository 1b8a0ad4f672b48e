// Decodes and re-encodes a save file with the reference runtime's binary formatter, many
// times, and prints the time of one decode and of one encode in nanoseconds. The classes
// mirror the saved progress record so that the formatter builds the same object graph.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class GunsModelData {
    public Dictionary<string, int> update;
}

[Serializable]
public class GameSaveData {
    public Dictionary<string, GunsModelData> gunsModels;
    public List<string> modes;
    public int selectedGun;
    public int selectedRifel;
    public int lastSelectedGun;
    public int totalLevelsUnlocked;
    public int totalLevelsUnlockedAirport;
}

public static class ReferenceCodec {
    static object Decode(byte[] bytes) {
        using (var stream = new MemoryStream(bytes)) return new BinaryFormatter().Deserialize(stream);
    }

    static byte[] Encode(object record) {
        using (var stream = new MemoryStream()) {
            new BinaryFormatter().Serialize(stream, record);
            return stream.ToArray();
        }
    }

    // The best of several rounds of the given number of operations, in nanoseconds per operation.
    static double NanosecondsPerOperation(Action operation, int count) {
        double best = double.MaxValue;
        for (int round = 0; round < 5; ++round) {
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; ++i) operation();
            clock.Stop();
            best = Math.Min(best, clock.Elapsed.TotalMilliseconds * 1e6 / count);
        }
        return best;
    }

    public static int Main(string[] arguments) {
        if (arguments.Length < 1) {
            Console.Error.WriteLine("usage: ReferenceCodec.exe <save file> [operations per round]");
            return 2;
        }
        byte[] bytes = File.ReadAllBytes(arguments[0]);
        int count = arguments.Length > 1 ? int.Parse(arguments[1]) : 5000;
        var record = (GameSaveData)Decode(bytes);
        if (record.gunsModels == null) throw new InvalidDataException("the file holds no rifles");
        object sink = null;
        double decode = NanosecondsPerOperation(() => sink = Decode(bytes), count);
        double encode = NanosecondsPerOperation(() => sink = Encode(record), count);
        GC.KeepAlive(sink);
        Console.WriteLine("decode_ns {0:F0}", decode);
        Console.WriteLine("encode_ns {0:F0}", encode);
        return 0;
    }
}
